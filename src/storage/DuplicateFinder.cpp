#include "storage/DuplicateFinder.h"

#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/StorageWalk.h"
#include "foundation/Task.h"
#include "storage/DuplicateChoice.h"
#include "storage/DuplicateContent.h"
#include "storage/ProjectMarkers.h"

#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace DuplicateFinder {

namespace {

using Record = DuplicateCandidates::Record;

QThreadPool &digestPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
        return p;
    }();
    return *pool;
}

// Two records of one file: the same device and inode (a record without an
// identity is a file of its own).
bool sameFile(const Record &a, const Record &b)
{
    return a.inode != 0 && a.device == b.device && a.inode == b.inode;
}

// The files of one size: records [begin, end) of the sorted list, and the
// first record of each distinct file among them.
struct Bucket
{
    size_t begin = 0;
    size_t end = 0;
    std::vector<size_t> distinct; // indices into the sorted list
    // Filled by the comparison.
    std::vector<int> classOf; // per distinct file
    QStringList unreadable;
};

Line checkedLine(int count)
{
    return [count] {
        const QString n = QLocale().toString(count);
        return Lang::pick(QStringLiteral("已检查 ") + n + QStringLiteral(" 个文件"),
                          n + QStringLiteral(" files checked"));
    };
}

// Orders the groups by what they free, the most first, each group's figure
// worked out once; the groups are moved in place, never copied to a second
// list.
void orderByReclaimable(QList<DuplicateGroup> &groups)
{
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(groups.size()));
    for (qsizetype g = 0; g < groups.size(); ++g)
        order.emplace_back(groups[g].reclaimable(), g);
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    // Position i takes the group that was at order[i]; each cycle of that
    // permutation is followed once, with one group held aside.
    std::vector<bool> placed(order.size(), false);
    for (size_t i = 0; i < order.size(); ++i) {
        if (placed[i] || size_t(order[i].second) == i)
            continue;
        DuplicateGroup held = std::move(groups[qsizetype(i)]);
        size_t at = i;
        while (size_t(order[at].second) != i) {
            const size_t from = size_t(order[at].second);
            groups[qsizetype(at)] = std::move(groups[qsizetype(from)]);
            placed[at] = true;
            at = from;
        }
        groups[qsizetype(at)] = std::move(held);
        placed[at] = true;
    }
}

// The content comparison of the kept records (sorted by size, then file),
// into `summary`. The records are given up once the groups hold their rows.
void compareSorted(std::vector<const Record *> &sorted, DuplicateCandidates &candidates, Summary &summary,
                   const Progress &progress)
{
    std::vector<Bucket> buckets;
    qsizetype sameSize = 0;
    for (size_t i = 0; i < sorted.size();) {
        size_t end = i + 1;
        while (end < sorted.size() && sorted[end]->size == sorted[i]->size)
            ++end;
        if (end - i >= 2) {
            sameSize += qsizetype(end - i);
            Bucket b;
            b.begin = i;
            b.end = end;
            for (size_t k = i; k < end; ++k)
                if (k == i || !sameFile(*sorted[k], *sorted[k - 1]))
                    b.distinct.push_back(k);
            if (b.distinct.size() >= 2) // hard links of one file alone are no group
                buckets.push_back(std::move(b));
        }
        i = end;
    }
    if (progress)
        progress([sameSize] {
            return Lang::pick(QStringLiteral("正在比对 %1 个大小相同的文件"),
                              QStringLiteral("Comparing %1 same-size files"))
                .arg(sameSize);
        });

    const Task::Token task = Task::child();
    const auto classify = [&sorted, task](Bucket &b) {
        const Task::Scope scope(task);
        if (Task::isCancelled())
            return;
        std::vector<std::string_view> paths;
        paths.reserve(b.distinct.size());
        for (size_t k : b.distinct)
            paths.push_back(sorted[k]->pathBytes());
        b.classOf = DuplicateContent::classify(paths, sorted[b.begin]->size, b.unreadable);
    };
    if (buckets.size() > 1)
        QtConcurrent::blockingMap(&digestPool(), buckets, classify);
    else
        for (Bucket &b : buckets)
            classify(b);

    if (Task::isCancelled()) {
        summary.coverage.cancelled = true;
        summary.groups.clear();
        return;
    }
    // From here only the files of a group are needed. They are copied, group
    // by group, to a list of their own and the full list goes before any row
    // is made: the rows, the larger part of what a search holds at its end,
    // never sit beside every candidate's record and path.
    std::vector<std::pair<qint64, qsizetype>> groupShapes; // per group: the size of its files, how many
    DuplicateCandidates members;
    for (Bucket &b : buckets) {
        summary.coverage.markUnreadable(b.unreadable);
        int classes = 0;
        for (int c : b.classOf)
            classes = std::max(classes, c + 1);
        for (int c = 0; c < classes; ++c) {
            qsizetype count = 0;
            for (size_t d = 0; d < b.distinct.size(); ++d) {
                if (b.classOf[d] != c)
                    continue;
                // The file and its hard links met in the walk.
                const size_t last = d + 1 < b.distinct.size() ? b.distinct[d + 1] : b.end;
                for (size_t k = b.distinct[d]; k < last; ++k, ++count)
                    members.add(*sorted[k]);
            }
            groupShapes.emplace_back(sorted[b.begin]->size, count);
        }
        std::vector<size_t>().swap(b.distinct);
        std::vector<int>().swap(b.classOf);
    }
    std::vector<Bucket>().swap(buckets);
    std::vector<const Record *>().swap(sorted);
    candidates = DuplicateCandidates();

    summary.groups.reserve(summary.groups.size() + qsizetype(groupShapes.size()));
    const DuplicateCandidates::Records memberRecords = members.records();
    auto next = memberRecords.begin();
    for (const auto &[size, count] : groupShapes) {
        QList<LargeFile> files;
        files.reserve(count);
        for (qsizetype i = 0; i < count; ++i, ++next)
            files.append(DuplicateCandidates::row(*next));
        // Newest first; copies of one date in path order.
        std::sort(files.begin(), files.end(), [](const LargeFile &a, const LargeFile &b) { return a.url < b.url; });
        std::stable_sort(files.begin(), files.end(), DuplicateChoice::keeperFirst);
        // Every other copy starts selected; a hard link of the kept copy
        // would free nothing.
        for (qsizetype i = 1; i < files.size(); ++i)
            files[i].selected = !DuplicateGroup::sameFile(files.first(), files[i]);
        summary.groups.append(DuplicateGroup{QUuid::createUuid(), size, std::move(files), std::nullopt, {}});
    }
    members = DuplicateCandidates();
    orderByReclaimable(summary.groups);
}

// Sorts the candidates by size, file and path, drops a file reached twice
// through overlapping roots, and compares the rest. The candidates are freed
// as soon as the groups no longer need them.
void compareInto(DuplicateCandidates candidates, Summary &summary, const Progress &progress)
{
    std::vector<const Record *> sorted;
    sorted.reserve(size_t(candidates.size()));
    for (const Record &r : candidates.records())
        sorted.push_back(&r);
    std::sort(sorted.begin(), sorted.end(), [](const Record *a, const Record *b) {
        if (a->size != b->size)
            return a->size < b->size;
        if (a->device != b->device)
            return a->device < b->device;
        if (a->inode != b->inode)
            return a->inode < b->inode;
        return a->pathBytes() < b->pathBytes();
    });
    // Two records of one file are hard links, or one path reached through two
    // roots: only their canonical paths tell, and only they need them.
    std::vector<const Record *> kept;
    kept.reserve(sorted.size());
    FS::CanonicalCache canonical;
    QSet<QString> seenOfFile;  // canonical paths of the current file's records
    QSet<QString> seenUnknown; // of records without an identity
    for (size_t i = 0; i < sorted.size(); ++i) {
        const Record &r = *sorted[i];
        const bool afterSame = i > 0 && sameFile(r, *sorted[i - 1]);
        const bool beforeSame = i + 1 < sorted.size() && sameFile(r, *sorted[i + 1]);
        if (r.inode == 0 || afterSame || beforeSame) {
            QSet<QString> &seen = r.inode == 0 ? seenUnknown : seenOfFile;
            if (r.inode != 0 && !afterSame)
                seen.clear();
            const QString key = canonical.canonical(DuplicateCandidates::path(r));
            if (seen.contains(key))
                continue;
            seen.insert(key);
        }
        kept.push_back(&r);
    }
    std::vector<const Record *>().swap(sorted); // the full order is no longer needed
    summary.scanned = int(kept.size());
    compareSorted(kept, candidates, summary, progress);
}

} // namespace

Summary find(const QStringList &roots, qint64 minBytes, const Progress &progress)
{
    Summary summary;
    DuplicateCandidates all;
    const QString home = FS::normalizePath(FS::home());
    std::atomic<int> checked{0};
    QMutex reporting;

    for (const QString &root : roots) {
        const bool rootIsHome = FS::normalizePath(root) == home;
        std::array<DuplicateCandidates, StorageWalk::kMaxWorkers> found;
        std::array<ScanCoverage, StorageWalk::kMaxWorkers> unreadable;
        const auto visit = [&](const WalkEntry &entry) {
            if (!entry.readable()) {
                unreadable[size_t(entry.worker)].markUnreadable(entry.path());
                return StorageWalk::Step::pass;
            }
            if (entry.isDirectory()) {
                if (entry.isVolume() || entry.isPackage())
                    return StorageWalk::Step::pass;
                if (rootIsHome && entry.depth == 1 && std::strcmp(entry.name, "Library") == 0)
                    return StorageWalk::Step::pass;
                return StorageWalk::Step::descend;
            }
            if (!entry.isRegular() || entry.logicalSize() < minBytes)
                return StorageWalk::Step::pass;
            if (!entry.pathIsText()) {
                unreadable[size_t(entry.worker)].markUnreadable(entry.path(), ScanCoverage::nameNotTextReason());
                return StorageWalk::Step::pass;
            }
            found[size_t(entry.worker)].add(entry);
            if (progress) {
                const int n = ++checked;
                if (n % 200 == 0) {
                    const QMutexLocker lock(&reporting);
                    progress(checkedLine(n));
                }
            }
            return StorageWalk::Step::pass;
        };
        ScanCoverage walked;
        StorageWalk::runShared(root, walked, visit);
        // Workers meet unreadable entries in no fixed order: list them by path.
        QStringList paths;
        QHash<QString, QString> reasons;
        for (const ScanCoverage &c : unreadable) {
            paths += c.unchecked;
            reasons.insert(c.reasons);
        }
        paths += walked.unchecked;
        reasons.insert(walked.reasons);
        paths.sort();
        summary.coverage.markUnreadable(paths, reasons);
        if (walked.cancelled || Task::isCancelled()) {
            summary.coverage.cancelled = true;
            return summary;
        }
        for (DuplicateCandidates &c : found)
            all.take(std::move(c));
    }

    compareInto(std::move(all), summary, progress);
    return summary;
}

Summary compare(DuplicateCandidates candidates, const Progress &progress)
{
    Summary summary;
    compareInto(std::move(candidates), summary, progress);
    return summary;
}

Summary compare(const QList<LargeFile> &files, const Progress &progress)
{
    DuplicateCandidates candidates;
    for (const LargeFile &file : files)
        candidates.add(file);
    return compare(std::move(candidates), progress);
}

QFuture<Summary> scan(const QStringList &roots, qint64 minBytes, const Progress &progress)
{
    return QtConcurrent::run(&StorageWalk::pool(), Task::inherit([=] { return find(roots, minBytes, progress); }));
}

bool isProjectPath(const QString &path)
{
    return ProjectMarkers().isProjectPath(path);
}

bool isProjectGroup(const QList<LargeFile> &files)
{
    ProjectMarkers markers;
    return std::any_of(files.begin(), files.end(), [&](const LargeFile &f) { return markers.isProjectPath(f.url); });
}

} // namespace DuplicateFinder
