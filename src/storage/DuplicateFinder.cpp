#include "storage/DuplicateFinder.h"

#include "foundation/FS.h"
#include "foundation/FileDigest.h"
#include "foundation/Lang.h"
#include "foundation/StorageWalk.h"
#include "foundation/Task.h"
#include "storage/DuplicateChoice.h"
#include "storage/ProjectMarkers.h"

#include <QLocale>
#include <QMap>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>

namespace DuplicateFinder {

namespace {

// Splits files into groups of equal key, in the order the keys are first met.
template<typename KeyOf>
QList<QList<LargeFile>> groupBy(const QList<LargeFile> &files, KeyOf keyOf)
{
    QHash<QString, qsizetype> index;
    QList<QList<LargeFile>> groups;
    for (const LargeFile &file : files) {
        const QString key = keyOf(file);
        const auto at = index.constFind(key);
        if (at == index.cend()) {
            index.insert(key, groups.size());
            groups.append({file});
        } else {
            groups[*at].append(file);
        }
    }
    return groups;
}

QThreadPool &digestPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
        return p;
    }();
    return *pool;
}

// The digest keys of files of one size, in their order. An unreadable file is
// recorded and gets a key of its own, so it matches nothing. Files read for
// more than a few MiB in all are digested several at a time, under the
// calling task.
QStringList digestKeys(const QList<LargeFile> &files, qint64 size, qint64 limit, ScanCoverage &coverage)
{
    const Task::Token task = Task::child();
    const auto digest = [limit, task](const LargeFile &file) {
        const Task::Scope scope(task);
        return FileDigest::sha256(file.url, limit);
    };
    QList<std::optional<QString>> digests;
    const qint64 perFile = limit < 0 ? size : std::min(size, limit);
    if (files.size() > 1 && perFile * files.size() > 8 * FileDigest::kReadBytes) {
        digests = QtConcurrent::blockingMapped<QList<std::optional<QString>>>(&digestPool(), files, digest);
    } else {
        for (const LargeFile &file : files)
            digests.append(digest(file));
    }
    QStringList keys;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (digests[i]) {
            keys.append(*digests[i]);
        } else {
            coverage.markUnreadable(files[i].url);
            keys.append(QUuid::createUuid().toString(QUuid::WithoutBraces));
        }
    }
    return keys;
}

// Splits files into groups by their digest keys, in the order keys are first met.
QList<QList<LargeFile>> groupByDigest(const QList<LargeFile> &files, qint64 size, qint64 limit, ScanCoverage &coverage)
{
    const QStringList keys = digestKeys(files, size, limit, coverage);
    qsizetype i = 0;
    return groupBy(files, [&](const LargeFile &) { return keys[i++]; });
}

QString checkedText(int count)
{
    const QString n = QLocale().toString(count);
    return Lang::pick(QStringLiteral("已检查 ") + n + QStringLiteral(" 个文件"), n + QStringLiteral(" files checked"));
}

// The content comparison of files already grouped by size, into `summary`.
void compareBySize(QMap<qint64, QList<LargeFile>> &bySize, Summary &summary, const Progress &progress)
{
    qsizetype sameSize = 0;
    for (auto it = bySize.begin(); it != bySize.end();) {
        if (it->size() < 2) {
            it = bySize.erase(it);
        } else {
            sameSize += it->size();
            ++it;
        }
    }
    if (progress)
        progress(
            Lang::pick(QStringLiteral("正在比对 %1 个大小相同的文件"), QStringLiteral("Comparing %1 same-size files"))
                .arg(sameSize));

    for (auto it = bySize.cbegin(); it != bySize.cend(); ++it) {
        if (Task::isCancelled()) {
            summary.coverage.cancelled = true;
            summary.groups.clear();
            return;
        }
        const qint64 size = it.key();
        QList<QList<LargeFile>> finals;
        const auto prefixGroups = groupByDigest(*it, size, FileDigest::kPrefixBytes, summary.coverage);
        for (const QList<LargeFile> &group : prefixGroups) {
            if (group.size() < 2)
                continue;
            if (size <= FileDigest::kPrefixBytes) {
                finals.append(group); // the prefix was the whole file
                continue;
            }
            finals.append(groupByDigest(group, size, -1, summary.coverage));
        }
        for (QList<LargeFile> &files : finals) {
            if (files.size() < 2)
                continue;
            std::stable_sort(files.begin(), files.end(), DuplicateChoice::keeperFirst);
            for (qsizetype i = 1; i < files.size(); ++i)
                files[i].selected = true;
            summary.groups.append(DuplicateGroup{QUuid::createUuid(), size, files, std::nullopt, {}});
        }
    }

    if (Task::isCancelled())
        summary.coverage.cancelled = true;
    std::stable_sort(
        summary.groups.begin(), summary.groups.end(),
        [](const DuplicateGroup &a, const DuplicateGroup &b) { return a.reclaimable() > b.reclaimable(); });
}

} // namespace

Summary find(const QStringList &roots, qint64 minBytes, const Progress &progress)
{
    Summary summary;
    QMap<qint64, QList<LargeFile>> bySize; // ascending sizes: a fixed order of comparison
    FS::CanonicalCache canonical;
    QSet<QString> indexed;
    const QString home = FS::normalizePath(FS::home());
    bool cancelled = false;

    for (const QString &root : roots) {
        const bool rootIsHome = FS::normalizePath(root) == home;
        const auto visit = [&](const WalkEntry &entry) {
            if (Task::isCancelled()) {
                cancelled = true;
                return StorageWalk::Step::stop;
            }
            if (!entry.readable()) {
                summary.coverage.markUnreadable(entry.path());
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
            const QString path = entry.path();
            if (!entry.pathIsText()) {
                summary.coverage.markUnreadable(path, ScanCoverage::nameNotTextReason());
                return StorageWalk::Step::pass;
            }
            const QString key = canonical.canonical(path);
            if (indexed.contains(key))
                return StorageWalk::Step::pass;
            indexed.insert(key);
            const FileSnapshot snapshot = entry.snapshot();
            bySize[entry.logicalSize()].append(LargeFile{QUuid::createUuid(), path, entry.allocatedBytes(),
                                                         snapshot.modified, std::nullopt, false, entry.logicalSize(),
                                                         snapshot});
            ++summary.scanned;
            if (progress && summary.scanned % 200 == 0)
                progress(checkedText(summary.scanned));
            return StorageWalk::Step::pass;
        };
        StorageWalk::run(root, summary.coverage, visit);
        if (cancelled) {
            summary.coverage.cancelled = true;
            return summary;
        }
    }

    compareBySize(bySize, summary, progress);
    return summary;
}

Summary compare(const QList<LargeFile> &files, const Progress &progress)
{
    Summary summary;
    QMap<qint64, QList<LargeFile>> bySize;
    FS::CanonicalCache canonical;
    QSet<QString> indexed;
    for (const LargeFile &file : files) {
        const QString key = canonical.canonical(file.url);
        if (indexed.contains(key))
            continue;
        indexed.insert(key);
        bySize[file.logicalSize.value_or(0)].append(file);
        ++summary.scanned;
    }
    compareBySize(bySize, summary, progress);
    return summary;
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
