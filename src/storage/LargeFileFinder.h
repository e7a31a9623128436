#pragma once

#include "foundation/ScanCoverage.h"
#include "storage/DuplicateCandidates.h"
#include "storage/LargeFile.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Walks one root folder for files (and packages, taken whole) of at least a
// minimum size, optionally unused for a number of days. Hidden entries, the
// root's own "Library", ".Trash", "node_modules" and ".git", package contents
// and other volumes are not walked. Keeps no state between calls and removes
// nothing.
namespace LargeFileFinder {

struct Summary
{
    QList<LargeFile> files;           // passed the filters, largest first
    int scanned = 0;                  // entries visited, skipped ones included
    std::optional<LargeFile> largest; // the largest item of at least 1 byte examined
    double duration = 0;              // seconds
    ScanCoverage coverage;
};

// (entries visited, folder being walked); called on the walking thread.
using Progress = std::function<void(int, const QString &)>;

// The age filter: the file's last use (its access date, else its
// modification date, else the distant past) is not later than `cutoff`.
bool unusedSince(const LargeFile &file, const QDateTime &cutoff);

// The walk itself, started on the calling thread and shared out between
// helpers under the I/O budget (see StorageWalk::runShared); honours its
// task's cancellation (what was found so far comes back, sorted, marked
// cancelled). Files of one size come back in path order.
Summary find(const QString &root, qint64 minBytes, std::optional<int> olderThanDays, const Progress &progress = {});
// The same walk also handing every regular file of at least `candidateBytes`
// (logical size) to `candidates`, for a duplicate search without a second
// walk (DuplicateFinder::compare).
Summary find(const QString &root, qint64 minBytes, std::optional<int> olderThanDays, const Progress &progress,
             qint64 candidateBytes, DuplicateCandidates &candidates);
// The same with the candidates as rows.
Summary find(const QString &root, qint64 minBytes, std::optional<int> olderThanDays, const Progress &progress,
             qint64 candidateBytes, QList<LargeFile> &candidates);

// The same on a background thread, under a child of the caller's task.
QFuture<Summary> scan(const QString &root, qint64 minBytes, std::optional<int> olderThanDays,
                      const Progress &progress = {});

} // namespace LargeFileFinder
