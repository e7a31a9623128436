#pragma once

// What the file operations' own sources share: the removal walk, listing and
// the rules for how many folders a walk keeps open. Not for use elsewhere.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <cstddef>
#include <fcntl.h>

namespace platform::fileops {

QByteArray encode(const QString &path);

// The names in an open folder, "." and ".." left out. Collected first so that
// removing entries does not disturb the listing.
bool listNames(int dirFd, QByteArrayList &names, int &error);

// Immutable or append-only items cannot be removed (and nothing can be
// unlinked from such a folder); file systems without these flags say nothing.
int flagsAllowRemoval(int fd);

// What one removal walk did: its first error and how many entries it removed.
struct Removal
{
    int first = 0;
    qint64 removed = 0;
    bool locked = false; // an entry it could not remove is locked, or lies in a locked folder
    bool seam = false;   // the tests' fault seam is set: each file is asked about by its path
};

// Removes the item at `path`, a folder with all it holds, never leaving its
// device: the first error stops nothing, every entry that can go goes.
Removal removeTree(const QString &path);

// Folders down to this depth stay open while the folders inside them are
// emptied; deeper ones are closed once read, and the folders inside them (and
// they themselves, to remove those) are opened again below the last folder
// kept open, which is kept short: a folder whose path has grown this many
// bytes beyond it stays open too. That bounds the descriptors a removal holds
// and the paths it opens, however deep the tree.
constexpr int kHeldDepth = 96;
constexpr size_t kHeldSpan = 2048;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace platform::fileops
