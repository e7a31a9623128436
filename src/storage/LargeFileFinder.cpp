/*
 * Walks a folder tree with several workers and gathers the files and packages of at least
 * minBytes, optionally only those unused since a cutoff, together with the largest item and, on
 * request, duplicate candidates. Each worker fills its own Finds slot without a lock; only the
 * visited count and the progress report are shared. After the walk the slots are merged, packages
 * are measured one by one, and the list is sorted. The shorter find() overloads wrap the full one,
 * and scan() runs it on the walk's pool.
 */
#include "storage/LargeFileFinder.h"

#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/StorageWalk.h"
#include "foundation/Task.h"
#include "platform/system/HostPlaces.h"

#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <QMutex>

#include <algorithm>
#include <array>
#include <atomic>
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
    // The modification date stands in only when there is no access date. A file with no date at
    // all counts as unused, and so does one last used exactly at the cutoff.
    const std::optional<QDateTime> lastUse = file.accessed ? file.accessed : file.modified;
    return !lastUse || *lastUse <= cutoff;
}

Summary find(const QString &root, qint64 minBytes, std::optional<int> olderThanDays, const Progress &progress)
{
    DuplicateCandidates none;
    // A negative candidateBytes turns candidate collection off; 0 would collect every regular file
    // with a readable name.
    return find(root, minBytes, olderThanDays, progress, -1, none);
}

Summary find(const QString &root, qint64 minBytes, std::optional<int> olderThanDays, const Progress &progress,
             qint64 candidateBytes, QList<LargeFile> &candidates)
{
    DuplicateCandidates found;
    // The full rows are built only after the walk, and are added to whatever the caller's list
    // already holds.
    Summary summary = find(root, minBytes, olderThanDays, progress, candidateBytes, found);
    for (const DuplicateCandidates::Record &r : found.records())
        candidates.append(found.row(r));
    return summary;
}

namespace {

// What one worker of the walk found.
struct Finds
{
    int scanned = 0;
    QList<LargeFile> files;
    std::optional<LargeFile> largest;
    QList<LargeFile> packages; // sized after the walk
    DuplicateCandidates candidates;
    ScanCoverage coverage;
};

LargeFile rowOf(const WalkEntry &entry, qint64 size)
{
    const FileSnapshot snapshot = entry.snapshot();
    return LargeFile{QUuid::createUuid(),  entry.path(), size, snapshot.modified, entry.accessed(), false,
                     snapshot.logicalSize, snapshot};
}

// Largest first; files of one size in path order.
bool largerFirst(const LargeFile &a, const LargeFile &b)
{
    return a.size != b.size ? a.size > b.size : a.url < b.url;
}

} // namespace

Summary find(const QString &root, qint64 minBytes, std::optional<int> olderThanDays, const Progress &progress,
             qint64 candidateBytes, DuplicateCandidates &candidates)
{
    QElapsedTimer started;
    started.start();
    Summary summary;
    std::optional<QDateTime> cutoff;
    // 30 days give 2,592,000 seconds. The factor is widened before multiplying, because a 32-bit
    // product would overflow from 24,856 days on.
    if (olderThanDays)
        cutoff = Clock::shared().now().addSecs(-qint64(*olderThanDays) * 86400);
    // The home's Trash is never walked: ~/.Trash is skipped above, and a Linux
    // home's sits in its data folder (hidden in ~/.local unless moved).
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    // Empty on other layouts, which switches off the Trash comparison in the walk.
    const QString trash = places.isXdg() ? places.trashRoot() : QString();

    std::array<Finds, StorageWalk::kMaxWorkers> workers;
    std::atomic<int> visited{0};
    QMutex reporting;
    qint64 lastReport = -1; // guarded by `reporting`

    const auto visit = [&](const WalkEntry &entry) {
        Finds &mine = workers[size_t(entry.worker)];
        // Workers add to the shared count in steps of 64 to touch it rarely, so progress can lag:
        // two workers with 100 entries each report 128 at most, while summary.scanned ends at 200.
        if ((++mine.scanned & 63) == 0) {
            const int total = visited.fetch_add(64) + 64;
            // One report at a time, at most one every 150 ms; a worker that
            // finds another reporting goes on walking.
            if (progress && reporting.tryLock()) {
                // The callback runs inside the walk with the lock held, so a slow one delays its
                // own worker and silences the others' reports. The starting value of -1 lets the
                // first report through at once.
                const qint64 now = started.elapsed();
                if (lastReport < 0 || now - lastReport > 150) {
                    lastReport = now;
                    progress(total, entry.folderPath());
                }
                reporting.unlock();
            }
        }
        if (!entry.readable()) {
            mine.coverage.markUnreadable(entry.path());
            return StorageWalk::Step::pass;
        }
        if (entry.isSymlink() || entry.isVolume())
            return StorageWalk::Step::pass;
        if (entry.isDirectory()) {
            // The cheap name comparison comes first, so the full path is built only for folders
            // called "Trash".
            if (!trash.isEmpty() && std::strcmp(entry.name, "Trash") == 0 && entry.path() == trash)
                return StorageWalk::Step::pass;
            // Depth 1 means directly inside the root: "node_modules" there is passed over, but
            // "work/node_modules" is entered.
            if (!entry.isPackage())
                return entry.depth == 1 && isSkippedTopLevel(entry.name) ? StorageWalk::Step::pass
                                                                         : StorageWalk::Step::descend;
            // A package is one item of its whole size, measured once the walk
            // has given its I/O slots back.
            if (!entry.pathIsText()) {
                mine.coverage.markUnreadable(entry.path(), ScanCoverage::nameNotTextReason());
                return StorageWalk::Step::pass;
            }
            // The size of 0 is a placeholder until the package is measured after the walk.
            mine.packages.append(rowOf(entry, 0));
            return StorageWalk::Step::pass;
        }
        if (!entry.pathIsText()) {
            mine.coverage.markUnreadable(entry.path(), ScanCoverage::nameNotTextReason());
            return StorageWalk::Step::pass;
        }
        // Most entries are small and not the largest so far: they cost no
        // snapshot, path or identifier.
        const qint64 size = entry.allocatedBytes();
        // Largest within this worker only; the merge below picks among the workers.
        const bool largest = size >= 1 && (!mine.largest || size > mine.largest->size);
        // Candidates go by logical size and are taken before the test on allocated size, so a file
        // that occupies few blocks on disk can still be one.
        if (candidateBytes >= 0 && entry.isRegular() && entry.logicalSize() >= candidateBytes)
            mine.candidates.add(entry);
        if (size < minBytes && !largest)
            return StorageWalk::Step::pass;
        LargeFile file = rowOf(entry, size);
        if (largest)
            mine.largest = file;
        // A file can be the largest without being listed: with minBytes 100 and a largest of 40 so
        // far, one of 60 is remembered and then stops here. The cutoff below likewise limits only
        // the list.
        if (size < minBytes)
            return StorageWalk::Step::pass;
        if (cutoff && !unusedSince(file, *cutoff))
            return StorageWalk::Step::pass;
        mine.files.append(std::move(file));
        return StorageWalk::Step::pass;
    };
    StorageWalk::runShared(root, summary.coverage, visit);

    QStringList unreadable;
    QHash<QString, QString> reasons;
    QList<LargeFile> packages;
    // The slots are read without a lock, which relies on all workers having finished.
    for (Finds &w : workers) {
        summary.scanned += w.scanned;
        summary.files += std::move(w.files);
        packages += std::move(w.packages);
        if (w.largest && (!summary.largest || largerFirst(*w.largest, *summary.largest)))
            summary.largest = std::move(w.largest);
        unreadable += w.coverage.unchecked;
        reasons.insert(w.coverage.reasons);
        candidates.take(std::move(w.candidates));
    }
    for (LargeFile &package : packages) {
        // Packages not yet measured are left out on cancelling; what was found before is still
        // returned, with the coverage marked as cancelled.
        if (Task::isCancelled())
            break;
        // Whatever could not be read inside the package joins the walk's own unreadable entries,
        // since its measured size may then be too small.
        const FS::Measurement m = FS::allocatedSize(package.url);
        unreadable += m.coverage.unchecked;
        reasons.insert(m.coverage.reasons);
        package.size = m.bytes;
        // The comparison comes before the move into the list below, which would leave the package
        // emptied.
        if (package.size >= 1 && (!summary.largest || largerFirst(package, *summary.largest)))
            summary.largest = package;
        if (package.size >= minBytes && (!cutoff || unusedSince(package, *cutoff)))
            summary.files.append(std::move(package));
    }
    // Workers meet unreadable entries in no fixed order: list them by path.
    unreadable.sort();
    summary.coverage.markUnreadable(unreadable, reasons);
    if (Task::isCancelled())
        summary.coverage.cancelled = true;

    std::sort(summary.files.begin(), summary.files.end(), largerFirst);
    summary.duration = double(started.nsecsElapsed()) / 1e9;
    return summary;
}

QFuture<Summary> scan(const QString &root, qint64 minBytes, std::optional<int> olderThanDays, const Progress &progress)
{
    // Captures by value, because the scan outlives this call and its reference parameters.
    return QtConcurrent::run(&StorageWalk::pool(),
                             Task::inherit([=] { return find(root, minBytes, olderThanDays, progress); }));
}

} // namespace LargeFileFinder
