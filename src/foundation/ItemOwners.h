#pragma once

#include "foundation/FileItem.h"
#include "foundation/ItemOwnerTable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Which applications own a path, and what an application is called. The
// deletion engine and the junk scan ask these before touching an item.

// Makes `table` the one every question below reads. Called once at start;
// until then only the Caches rule of ownerBundleIDs applies.
void installItemOwnerTable(ItemOwnerTable table);

// Bundle identifiers of the applications that own `path`: every owner table
// folder at or above it, plus a Caches subfolder named like an identifier.
// Sorted, without duplicates.
QStringList ownerBundleIDs(const QString &path);
// The same for a path whose canonical form (FS::canonicalPath) is known.
QStringList ownerBundleIDsOfCanonical(const QString &canonical);

// A name to show for a bundle identifier: the owner table's names, else the
// running application's name, else the installed bundle's file name with every
// ".app" removed (identifier compared without regard to case), else the
// identifier's last component, or the whole identifier when that component has
// no letter (a version number, as in "gstreamer-1.0").
QString appDisplayName(const QString &bundleID);

// Why `item` may not be removed right now: its stored block reason, else
// "<name> is running — quit it, then retry" for the first running owner (its
// stoppedOwnerIDs, plus, for caches, the owners of its path), else none.
std::optional<QString> liveBlockReason(const FileItem &item);

// Finds the owners of an item's path (ownerBundleIDs of its URL, or a copy of
// them worked out earlier).
using PathOwnersLookup = std::function<QStringList(const FileItem &item)>;
// The same test with the path owners taken from `pathOwners`; an empty lookup
// asks the file system.
std::optional<QString> liveBlockReason(const FileItem &item, const PathOwnersLookup &pathOwners);
