// The new-files search of the space ledger: large files that arrived lately.
#include "storage/SpaceLedger.h"

#include "foundation/FS.h"
#include "foundation/StorageWalk.h"
#include "foundation/Task.h"
#include "platform/files/FileDates.h"
#include "platform/system/SystemLocations.h"

#include <algorithm>

namespace SpaceLedger {

namespace {

// The comparison is strict: a file whose arrival date equals `since` exactly is not new.
bool arrivedAfter(const std::optional<QDateTime> &added, const QDateTime &since)
{
    // No date means the distant past: never new.
    return added && added->isValid() && *added > since;
}

void sortBySize(QList<NewFile> &files)
{
    // std::sort is not stable, so files of equal size may come out in either order.
    std::sort(files.begin(), files.end(), [](const NewFile &a, const NewFile &b) { return a.size > b.size; });
}

} // namespace

// Walks one folder and keeps what is both large enough and recent enough, then sorts and cuts the
// list. The cheap tests run first, so the arrival date is looked up only where it can still
// matter.
QList<NewFile> newFiles(const QString &folder, const QDateTime &since, qint64 minSize, int limit)
{
    QList<NewFile> found;
    int seen = 0;
    ScanCoverage coverage; // an unreadable folder only means fewer results
    StorageWalk::run(platform::systemLocation(folder), coverage, [&](const WalkEntry &entry) {
        // The cap counts every entry visited, not only the matches, which bounds the time spent in
        // huge folders. Stopping here still returns what was found so far, so a short list does
        // not prove that the folder was walked to its end.
        if (seen >= newFileWalkCap || Task::isCancelled())
            return StorageWalk::Step::stop;
        ++seen;
        if (!entry.readable())
            return StorageWalk::Step::pass;
        // Must come before the directory test below: a package is a directory too and would
        // otherwise be descended into.
        if (entry.isPackage()) {
            // A package is one item: measured whole, its insides never walked.
            const QString path = entry.path();
            const auto added = platform::arrivalDate(path);
            if (arrivedAfter(added, since)) {
                // Measuring a package means adding up its contents, so it waits until the arrival
                // date has qualified.
                const FS::Measurement measured = FS::allocatedSize(path);
                if (measured.bytes >= minSize)
                    found.append({path, measured.bytes, *added});
            }
            return StorageWalk::Step::pass;
        }
        // Mounted volumes are passed over, which keeps the walk from spilling onto another disk.
        if (entry.isDirectory())
            return entry.isVolume() ? StorageWalk::Step::pass : StorageWalk::Step::descend;
        // Allocated size decides here, not file length: a sparse file with little on disk stays
        // out.
        if (!entry.isRegular() || entry.allocatedBytes() < minSize)
            return StorageWalk::Step::pass;
        const QString path = entry.path();
        const auto added = platform::arrivalDate(path);
        if (arrivedAfter(added, since))
            found.append({path, entry.allocatedBytes(), *added});
        return StorageWalk::Step::pass;
    });
    sortBySize(found);
    // Cutting after the sort keeps the largest files; a negative limit gives an empty list.
    if (found.size() > limit)
        found.resize(std::max(0, limit));
    return found;
}

// Each root is cut to the limit before joining, yet the joined top stays right: a file dropped
// from its root already has a full limit of files at least as large ahead of it.
QList<NewFile> newFilesInRoots(const QList<Root> &roots, const QDateTime &since)
{
    QList<NewFile> joined;
    for (const Root &root : roots) {
        // On cancellation the roots searched so far still give a sorted result.
        if (Task::isCancelled())
            break;
        joined += newFiles(root.path, since, newFileMinimum, newFileLimit);
    }
    sortBySize(joined);
    if (joined.size() > newFileLimit)
        joined.resize(newFileLimit);
    return joined;
}

} // namespace SpaceLedger
