#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Opening the folder a scan starts from. Shared by every scan that offers
// items for removal, so that none of them walks a link planted at or above
// the folder the user chose.
namespace FS {

// Opens the folder `path` (a real, absolute path) for reading its entries
// without going through a symbolic link another program could have planted:
// for a folder in the home, no folder from the home down may be a link (each
// is opened relative to its checked parent); elsewhere the folder itself may
// not be one (the system's own places above it are taken as they are).
// Returns a descriptor, or -1 with errno set (ELOOP or ENOTDIR where a link
// stands, ENOENT when nothing is there).
int openScanFolder(const QString &path);

// The names of the entries of a folder opened as openScanFolder does, without
// "." and "..", unsorted; nullopt with errno set when it cannot be opened.
// With `folders`, only entries that are folders themselves (never links).
std::optional<QStringList> scanFolderNames(const QString &path, bool folders = false);

} // namespace FS
