#include "storage/LargeFileFinder.h"

#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/StorageWalk.h"
#include "foundation/Task.h"
#include "platform/HostPlaces.h"

#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>

namespace LargeFileFinder {

namespace {

// Folders directly inside the root that the walk never enters.
bool isSkippedTopLevel(const char *name)
{
    for (const char *skipped : {"Library", ".Trash", "node_modules", ".git"})
        if (std::strcmp(name, skipped) == 0)
            return true;
    return false;
}

} // namespace

bool unusedSince(const LargeFile &file, const QDateTime &cutoff)
{
    const std::optional<QDateTime> lastUse = file.accessed ? file.accessed : file.modified;
    return !lastUse || *lastUse <= cutoff;
}

Summary find(const QString &root, qint64 minBytes, std::optional<int> olderThanDays, const Progress &progress)
{
    QList<LargeFile> none;
    return find(root, minBytes, olderThanDays, progress, -1, none);
}

Summary find(const QString &root, qint64 minBytes, std::optional<int> olderThanDays, const Progress &progress,
             qint64 candidateBytes, QList<LargeFile> &candidates)
{
    QElapsedTimer started;
    started.start();
    Summary summary;
    std::optional<QDateTime> cutoff;
    if (olderThanDays)
        cutoff = Clock::shared().now().addSecs(-qint64(*olderThanDays) * 86400);
    qint64 lastReport = -1;
    // The home's Trash is never walked: ~/.Trash is skipped above, and a Linux
    // home's sits in its data folder (hidden in ~/.local unless moved).
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    const QString trash = places.isXdg() ? places.trashRoot() : QString();

    const auto visit = [&](const WalkEntry &entry) {
        if (Task::isCancelled()) {
            summary.coverage.cancelled = true;
            return StorageWalk::Step::stop;
        }
        ++summary.scanned;
        if (progress && summary.scanned % 64 == 0) {
            const qint64 now = started.elapsed();
            if (lastReport < 0 || now - lastReport > 150) {
                lastReport = now;
                progress(summary.scanned, entry.folderPath());
            }
        }
        if (!entry.readable()) {
            summary.coverage.markUnreadable(entry.path());
            return StorageWalk::Step::pass;
        }
        if (entry.isSymlink() || entry.isVolume())
            return StorageWalk::Step::pass;
        qint64 size = entry.allocatedBytes();
        if (entry.isDirectory()) {
            if (!trash.isEmpty() && std::strcmp(entry.name, "Trash") == 0 && entry.path() == trash)
                return StorageWalk::Step::pass;
            if (!entry.isPackage())
                return entry.depth == 1 && isSkippedTopLevel(entry.name) ? StorageWalk::Step::pass
                                                                         : StorageWalk::Step::descend;
            // A package is one item of its whole size.
            const FS::Measurement m = FS::allocatedSize(entry.path());
            summary.coverage.markUnreadable(m.coverage.unchecked, m.coverage.reasons, m.coverage.cancelled);
            size = m.bytes;
        }
        if (!entry.pathIsText()) {
            summary.coverage.markUnreadable(entry.path(), ScanCoverage::nameNotTextReason());
            return StorageWalk::Step::pass;
        }
        // Most entries are small and not the largest so far: they cost no
        // snapshot, path or identifier.
        const bool largest = size >= 1 && (!summary.largest || size > summary.largest->size);
        const bool candidate = candidateBytes >= 0 && entry.isRegular() && entry.logicalSize() >= candidateBytes;
        if (size < minBytes && !largest && !candidate)
            return StorageWalk::Step::pass;
        const FileSnapshot snapshot = entry.snapshot();
        if (candidate)
            candidates.append(LargeFile{QUuid::createUuid(), entry.path(), entry.allocatedBytes(), snapshot.modified,
                                        std::nullopt, false, entry.logicalSize(), snapshot});
        if (size < minBytes && !largest)
            return StorageWalk::Step::pass;
        LargeFile file{QUuid::createUuid(),  entry.path(), size, snapshot.modified, entry.accessed(), false,
                       snapshot.logicalSize, snapshot};
        if (largest)
            summary.largest = file;
        if (size < minBytes)
            return StorageWalk::Step::pass;
        if (cutoff && !unusedSince(file, *cutoff))
            return StorageWalk::Step::pass;
        summary.files.append(std::move(file));
        return StorageWalk::Step::pass;
    };
    StorageWalk::run(root, summary.coverage, visit);

    std::stable_sort(summary.files.begin(), summary.files.end(),
                     [](const LargeFile &a, const LargeFile &b) { return a.size > b.size; });
    summary.duration = double(started.nsecsElapsed()) / 1e9;
    return summary;
}

QFuture<Summary> scan(const QString &root, qint64 minBytes, std::optional<int> olderThanDays, const Progress &progress)
{
    return QtConcurrent::run(&StorageWalk::pool(),
                             Task::inherit([=] { return find(root, minBytes, olderThanDays, progress); }));
}

} // namespace LargeFileFinder
