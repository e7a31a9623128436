#pragma once

#include <QString>
#include <optional>

namespace platform {

// Whether this process may change the item at `path` itself: it belongs to
// the current user and this process may write it. None when the item's
// attributes cannot be read. Links are judged as links.
struct ChangeRights
{
    bool ownedByCurrentUser = false;
    bool writable = false;
};
std::optional<ChangeRights> changeRights(const QString &path);

// Opens the file at `nativePath` for reading (O_RDONLY with `flags`) without
// moving its last-access time where the system allows it: the large-file list
// tells how long a file went unopened by that time, and Pemmo's own reads (a
// thumbnail, a duplicate's digest) are no use of the file. Where the file
// belongs to someone else the open is a plain one. A descriptor, or -1 with
// errno set.
int openForReadingQuietly(const char *nativePath, int flags);

} // namespace platform
