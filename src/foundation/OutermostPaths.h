#pragma once

#include <QList>
#include <QStringList>

// Picks, from a list of paths about to be removed, the ones that are not inside
// another listed path and are not listed twice. Paths are compared by their
// canonical form (FS::canonicalPath), so /tmp/x and /private/tmp/x are one, and
// a folder reached through a linked parent is one with its real place.
//
// Returns the indices of the kept paths, shortest key first (the order among
// keys of equal length is the input order). Near-linear: one canonical form per
// distinct parent folder, then one hash lookup per ancestor of each path.
QList<qsizetype> outermostPaths(const QStringList &paths);

// The same choice over keys that are already canonical.
QList<qsizetype> outermostKeys(const QStringList &keys);
