#pragma once

#include "foundation/ScanCoverage.h"
#include "storage/DuplicateCandidates.h"
#include "storage/DuplicateGroup.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Finds files with identical content under several roots: files of at least
// a minimum size are grouped by exact byte size, then by their content (see
// DuplicateContent). The walk keeps a small record per file; the rows a group
// shows are built only for the files in a group. Hard links of one file are
// one file: they never form a group by themselves, their content is read
// once, and what a group can free counts them once. Hidden entries, package
// contents, other volumes and the home folder's own Library are not walked;
// a file reached through two roots counts once. Keeps no state between calls
// and removes nothing.
namespace DuplicateFinder {

struct Summary
{
    QList<DuplicateGroup> groups; // the most reclaimable first
    int scanned = 0;              // files indexed as candidates
    ScanCoverage coverage;
};

// A status line: it gives its text in the language of the moment it is
// called, so a line shown before the user switches language redraws in the
// new one. Handed over on the walking thread; safe to call on any.
using Line = std::function<QString()>;
using Progress = std::function<void(const Line &)>;

// The search itself, on the calling thread; honours its task's cancellation.
Summary find(const QStringList &roots, qint64 minBytes, const Progress &progress = {});

// The comparison alone, over files a walk already found (regular files of
// at least the minimum size, as LargeFileFinder hands them over); a file
// reached twice counts once. On the calling thread; honours cancellation.
Summary compare(const QList<LargeFile> &files, const Progress &progress = {});
// The same over the compact records a walk kept (LargeFileFinder fills them).
Summary compare(DuplicateCandidates candidates, const Progress &progress = {});

// The same on a background thread, under a child of the caller's task.
QFuture<Summary> scan(const QStringList &roots, qint64 minBytes, const Progress &progress = {});

// True when the file lies inside a software project (see ProjectMarkers).
bool isProjectPath(const QString &path);
// True when any of the files does, stopping at the first.
bool isProjectGroup(const QList<LargeFile> &files);

} // namespace DuplicateFinder
