#pragma once

#include "storage/DuplicateGroup.h"

#include <QSet>
#include <QString>
#include <optional>

// The choices the user makes on a group of identical copies: which copy is
// kept, which folders are left out for this scan's result, and which copies
// are selected for removal. Whether a group lies in a software project is
// worked out once per scan and handed in, so nothing here reads the disk.
namespace DuplicateChoice {

// True when the file name of `path` carries the mark a copy gets from a
// second download or a duplicate command, just before its extensions:
// " (1)" (up to three digits), " copy", " copy 2", " Copy (2)", "副本",
// "副本 2", " (copy)", " (another copy)", " (3rd copy)".
bool hasCopySuffix(const QString &path);

// The order of identical copies in a group: newest modification first (no
// date counts as the oldest); of copies with the same date, one without a
// copy mark comes before those with one. The first copy is the one kept.
bool keeperFirst(const LargeFile &a, const LargeFile &b);

// True when `path` equals a member of `folders` or lies inside one.
bool isPathCovered(const QString &path, const QSet<QString> &folders);

// True when the copy lies inside one of the group's excluded folders.
bool isExcluded(const DuplicateGroup &group, const QString &url);

// The copy the group keeps: the one the user marked, else the first (newest)
// one; a project group keeps none until the user marks one.
std::optional<QString> keptURL(const DuplicateGroup &group, bool project);

// Marks the copy as the one to keep and clears its selection.
void keepLocation(DuplicateGroup &group, const QString &url);

// Leaves the copy's folder out of this scan's result for the group and clears
// the selection of every copy now inside an excluded folder.
void excludeFolder(DuplicateGroup &group, const QString &url);

// Clears the kept copy and selects every other copy outside the excluded
// folders; a project group, or one without a kept copy, is left as it is.
// True when a selection changed.
bool selectExtraCopies(DuplicateGroup &group, bool project);

// The selection a group arrives with: nothing in a project group, otherwise
// the copies after the first whose canonical path lies in `downloads`.
// `canonicalPaths` holds the canonical path of each copy, in group order.
void applyDefaultSelection(DuplicateGroup &group, bool project, const QStringList &canonicalPaths,
                           const QString &downloads);

} // namespace DuplicateChoice
