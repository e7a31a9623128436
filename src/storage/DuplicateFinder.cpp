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
#include <memory>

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

// The files of one size: records [begin, end) of the sorted list, among
// them at least two distinct files.
struct Bucket
{
    quint32 begin = 0;
    quint32 end = 0;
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
    // The buckets are counted before they are listed, so that their list is
    // made once at its size. Per record the comparison writes the class of
    // its file (-1: no group), each bucket in its own range of one list, and
    // the few files that could not be read, listed by bucket.
    const auto eachBucket = [&sorted](auto &&take) {
        for (size_t i = 0; i < sorted.size();) {
            size_t end = i + 1;
            bool distinct = false; // more than one file among them
            while (end < sorted.size() && sorted[end]->size == sorted[i]->size) {
                distinct = distinct || !sameFile(*sorted[end], *sorted[end - 1]);
                ++end;
            }
            if (distinct) // hard links of one file alone are no group
                take(Bucket{quint32(i), quint32(end)});
            i = end;
        }
    };
    size_t bucketCount = 0;
    qsizetype sameSize = 0;
    eachBucket([&](const Bucket &b) {
        ++bucketCount;
        sameSize += qsizetype(b.end - b.begin);
    });
    std::vector<Bucket> buckets;
    buckets.reserve(bucketCount);
    eachBucket([&](const Bucket &b) { buckets.push_back(b); });
    if (progress)
        progress([sameSize] {
            return Lang::pick(QStringLiteral("正在比对 %1 个大小相同的文件"),
                              QStringLiteral("Comparing %1 same-size files"))
                .arg(sameSize);
        });

    std::vector<int> classOf(sorted.size(), -1);
    // Read buffers lent to each bucket's comparison in turn, one set per
    // thread at work, given back to the system once all are compared.
    QMutex scratchLock;
    std::vector<std::unique_ptr<DuplicateContent::Scratch>> scratches;
    QMutex unreadableLock;
    std::vector<std::pair<quint32, QStringList>> unreadable; // by the bucket's first record
    const Task::Token task = Task::child();
    const auto classify = [&](const Bucket &b) {
        const Task::Scope scope(task);
        if (Task::isCancelled())
            return;
        std::vector<quint32> distinct; // the first record of each file
        std::vector<std::string> pathBytes;
        for (quint32 k = b.begin; k < b.end; ++k) {
            if (k == b.begin || !sameFile(*sorted[k], *sorted[k - 1])) {
                distinct.push_back(k);
                pathBytes.push_back(candidates.pathBytes(*sorted[k]));
            }
        }
        const std::vector<std::string_view> paths(pathBytes.begin(), pathBytes.end());
        std::unique_ptr<DuplicateContent::Scratch> scratch;
        {
            const QMutexLocker lock(&scratchLock);
            if (!scratches.empty()) {
                scratch = std::move(scratches.back());
                scratches.pop_back();
            }
        }
        if (!scratch)
            scratch = std::make_unique<DuplicateContent::Scratch>();
        QStringList failed;
        const std::vector<int> classes = DuplicateContent::classify(paths, sorted[b.begin]->size, failed, *scratch);
        {
            const QMutexLocker lock(&scratchLock);
            scratches.push_back(std::move(scratch));
        }
        for (size_t d = 0; d < distinct.size(); ++d) {
            // The file and its hard links met in the walk.
            const quint32 last = d + 1 < distinct.size() ? distinct[d + 1] : b.end;
            std::fill(classOf.begin() + distinct[d], classOf.begin() + last, classes[d]);
        }
        if (!failed.isEmpty()) {
            const QMutexLocker lock(&unreadableLock);
            unreadable.emplace_back(b.begin, std::move(failed));
        }
    };
    if (buckets.size() > 1)
        QtConcurrent::blockingMap(&digestPool(), buckets, classify);
    else
        for (const Bucket &b : buckets)
            classify(b);

    decltype(scratches)().swap(scratches);

    if (Task::isCancelled()) {
        summary.coverage.cancelled = true;
        summary.groups.clear();
        return;
    }
    std::sort(unreadable.begin(), unreadable.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[bucket, paths] : unreadable)
        summary.coverage.markUnreadable(paths);
    decltype(unreadable)().swap(unreadable);

    // From here only the files of a group are needed. They are copied, group
    // by group, to a list of their own and the full list goes before any row
    // is made: the rows, the larger part of what a search holds at its end,
    // never sit beside every candidate's record and path.
    size_t groupCount = 0;
    for (const Bucket &b : buckets)
        groupCount += size_t(*std::max_element(classOf.begin() + b.begin, classOf.begin() + b.end) + 1);
    std::vector<std::pair<qint64, qsizetype>> groupShapes; // per group: the size of its files, how many
    groupShapes.reserve(groupCount);
    DuplicateCandidates members = DuplicateCandidates::chosenFrom(candidates);
    for (const Bucket &b : buckets) {
        const int classes = *std::max_element(classOf.begin() + b.begin, classOf.begin() + b.end) + 1;
        for (int c = 0; c < classes; ++c) {
            qsizetype count = 0;
            for (quint32 k = b.begin; k < b.end; ++k) {
                if (classOf[k] == c) {
                    members.add(*sorted[k]);
                    ++count;
                }
            }
            groupShapes.emplace_back(sorted[b.begin]->size, count);
        }
    }
    std::vector<Bucket>().swap(buckets);
    std::vector<int>().swap(classOf);
    std::vector<const Record *>().swap(sorted);
    candidates = DuplicateCandidates();

    // The rows are made group by group as the copied records are handed
    // over, and each block of records and paths goes as soon as its rows are
    // made: the rows grow while the copies shrink.
    summary.groups.reserve(summary.groups.size() + qsizetype(groupShapes.size()));
    auto shape = groupShapes.cbegin();
    QList<LargeFile> files;
    members.drain([&](const Record &record) {
        if (files.isEmpty())
            files.reserve(shape->second);
        files.append(members.row(record));
        if (files.size() < shape->second)
            return;
        // Newest first; copies of one date in path order.
        std::sort(files.begin(), files.end(), [](const LargeFile &a, const LargeFile &b) { return a.url < b.url; });
        std::stable_sort(files.begin(), files.end(), DuplicateChoice::keeperFirst);
        // Every other copy starts selected; a hard link of the kept copy
        // would free nothing.
        for (qsizetype i = 1; i < files.size(); ++i)
            files[i].selected = !DuplicateGroup::sameFile(files.first(), files[i]);
        summary.groups.append(DuplicateGroup{QUuid::createUuid(), shape->first, std::move(files), std::nullopt, {}});
        files = QList<LargeFile>();
        ++shape;
    });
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
    std::sort(sorted.begin(), sorted.end(), [&candidates](const Record *a, const Record *b) {
        if (a->size != b->size)
            return a->size < b->size;
        if (a->device != b->device)
            return a->device < b->device;
        if (a->inode != b->inode)
            return a->inode < b->inode;
        if (a->folder == b->folder)
            return std::string_view(a->name, a->nameLength) < std::string_view(b->name, b->nameLength);
        return candidates.pathBytes(*a) < candidates.pathBytes(*b);
    });
    // Two records of one file are hard links, or one path reached through two
    // roots: only their canonical paths tell, and only they need them. The
    // records kept move up in place, and the canonical paths go before the
    // comparison starts.
    size_t kept = 0;
    {
        FS::CanonicalCache canonical;
        QSet<QString> seenOfFile;  // canonical paths of the current file's records
        QSet<QString> seenUnknown; // of records without an identity
        const Record *previous = nullptr;
        for (size_t i = 0; i < sorted.size(); ++i) {
            const Record &r = *sorted[i];
            const bool afterSame = previous && sameFile(r, *previous);
            const bool beforeSame = i + 1 < sorted.size() && sameFile(r, *sorted[i + 1]);
            previous = &r;
            if (r.inode == 0 || afterSame || beforeSame) {
                QSet<QString> &seen = r.inode == 0 ? seenUnknown : seenOfFile;
                if (r.inode != 0 && !afterSame)
                    seen.clear();
                const QString key = canonical.canonical(candidates.path(r));
                if (seen.contains(key))
                    continue;
                seen.insert(key);
            }
            sorted[kept++] = &r;
        }
    }
    sorted.resize(kept);
    summary.scanned = int(kept);
    compareSorted(sorted, candidates, summary, progress);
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
