#pragma once

namespace platform {

// Opens the folder at `relative` below the open folder `dirFd` for reading
// its entries, without following a symbolic link anywhere on the way (not
// only in the last component) and without leaving `dirFd`'s tree. Returns a
// descriptor, or -1 with errno set.
int openDirectoryBeneath(int dirFd, const char *relative);

// Opens the folder at the absolute `path` for reading its entries without
// following a symbolic link anywhere below `base` (a folder the caller
// trusts as it is, such as the home folder, opened as named): every folder
// from `base` down is entered relative to its checked parent. A path outside
// `base` is opened with no link anywhere from "/". Returns a descriptor, or
// -1 with errno set (ELOOP or ENOTDIR where a link stands on the way).
int openDirectoryWithin(const char *base, const char *path);

// Opens the folder `name` directly inside the open folder `dirFd` for reading
// its entries, never following a symbolic link, and only when no mount point
// is crossed: where something is mounted on the folder (another volume, or a
// bind mount of the same one where the system tells mounts apart), returns -1
// with errno EXDEV without opening it. A walk that stays on one volume learns
// this without a stat of each folder.
int openSubfolderOnSameMount(int dirFd, const char *name);

} // namespace platform
