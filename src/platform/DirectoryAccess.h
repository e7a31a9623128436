#pragma once

namespace platform {

// Opens the folder at `relative` below the open folder `dirFd` for reading
// its entries, without following a symbolic link anywhere on the way (not
// only in the last component) and without leaving `dirFd`'s tree. Returns a
// descriptor, or -1 with errno set.
int openDirectoryBeneath(int dirFd, const char *relative);

} // namespace platform
