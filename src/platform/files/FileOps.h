#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <sys/stat.h>

// The file operations of removal: no-replace rename, removal and copy of whole
// trees, link status and mount points. Links are never followed; every failure
// is reported as the errno the system gave.
//
// A mount point is the root of a mounted file system: another volume, or a bind
// mount of a folder, which carries the same device number as its surroundings
// when it comes from the same volume. Removal and copy walks never enter one.
namespace platform {

// 0 or the errno of a failure. Permission failures are EACCES and EPERM; a
// missing item is ENOENT.
struct FileError
{
    int code = 0;

    bool ok() const { return code == 0; }
    bool isPermission() const;
    bool isMissing() const;
    // The system's own description of the error.
    QString text() const;
};

// rename() that fails with EEXIST instead of replacing an existing target.
FileError renameNoReplace(const QString &from, const QString &to);

// Removes the item at `path` and, for a folder, everything inside it. Links are
// removed, never followed, and nothing outside the item is touched (each folder
// is opened relative to its parent without following links). A mount point,
// inside the folder or the item itself, is left alone with what it holds
// (EXDEV). Carries on past entries it cannot remove and reports the first error.
FileError removeItem(const QString &path);
// The same, also telling whether an entry it could not remove (the item, or
// one inside it) is locked or lies in a locked folder: a removal that no
// account, the administrator's included, can make until the lock is lifted.
FileError removeItem(const QString &path, bool &lockedInside);

// Whether the item at `path`, or the folder it is in, is locked (immutable or
// append-only): then no account, the administrator's included, may move or
// remove it until the lock is lifted. Only files and folders are looked at; a
// file system without such flags, or an item that cannot be opened, says no.
bool isLocked(const QString &path);

// Copies the item at `from` to `to`, which must not exist (EEXIST otherwise):
// folders with their contents, links as links, modes and modification times
// kept. A mount point in the tree (or `from` itself being one) stops the copy
// with EXDEV; what was copied until a failure stays at `to`.
FileError copyItem(const QString &from, const QString &to);

// Moves `from` to `to` on another device: copies it, then removes the original.
// Before anything of the original is removed the whole tree has been copied and
// found removable: no mount point inside (EXDEV), every folder writable and
// searchable, nothing immutable or append-only, the sticky-bit rule kept
// (EACCES/EPERM), and `from`'s own folder writable. Any failure until then
// removes the partial copy and leaves the original as it was.
struct CopyMove
{
    FileError error;
    // The copy at `to` is complete but the original could only partly be
    // removed (`error` says why): what is left of it stays at `from`, and the
    // copy is kept as the one complete version. False on success.
    bool partial = false;
};
CopyMove moveByCopy(const QString &from, const QString &to);
// The same, asking `confirm` once the whole copy is made (at `copy`, beside
// `to`) and the original found removable, before anything of the original
// goes: a non-zero errno from it removes the copy and leaves the original as
// it was.
//
// The copy is made under a hidden name of this process beside `to` and put at
// `to` only once it is whole, so a move cut short, even by the program's
// death, leaves nothing at `to` and the original whole; removeUnfinishedCopies
// clears what such a move left.
CopyMove moveByCopy(const QString &from, const QString &to, const std::function<int(const QString &copy)> &confirm);
// Removes from `folder` the copies that moves by copying began there and whose
// process is gone (it died before the copy was whole). Copies of a running
// process and every other entry stay.
void removeUnfinishedCopies(const QString &folder);

// Moves the entry `fromName` of the folder reached from `fromBase` through
// the subfolders `fromFolders` to the name `toName` of the folder reached from
// `toBase` through `toFolders`, never replacing an item (EEXIST). Every folder
// on the way is opened without following a link (ELOOP or ENOTDIR when one
// has become a link) and the move is made relative to those open folders, so
// nothing that appears or turns into a link after the caller's checks
// redirects it. Across devices it fails with EXDEV: nothing is copied.
FileError moveEntryNoReplace(const QString &fromBase, const QStringList &fromFolders, const QString &fromName,
                             const QString &toBase, const QStringList &toFolders, const QString &toName);

// lstat() of `path`: 0, or the errno (ENOENT when nothing is there).
FileError linkStatus(const QString &path);

// Whether the item at `path` is a mount point (a link never is).
bool isMountPoint(const QString &path);
// Whether anything inside the folder at `path` is a mount point (the folder
// itself is not counted). Asks the mount table, walks nothing.
bool containsMountPoint(const QString &path);
// lstat() of the entry `name` of the folder open as `dirFd` (or of a path with
// AT_FDCWD), also telling whether the entry is a mount point: 0 or the errno.
// For walks that must not enter other mounts.
int statEntry(int dirFd, const char *name, struct stat &st, bool &mountPoint);

// A seam for tests of the deletion paths: when set, every removal and move of
// this layer first asks it with the item's path, and a non-zero errno makes the
// operation fail with that error without touching anything. A removal of a
// folder also asks it for each file inside, by its whole path, and leaves a
// file it refuses as the system's refusal would. An empty function clears it.
void setFileFaultForTesting(std::function<int(const QString &path)> fault);
// The errno the seam asks for at `path`, or 0 (always 0 when no seam is set).
int testFault(const QString &path);

} // namespace platform
