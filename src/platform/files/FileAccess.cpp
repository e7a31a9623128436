/*
 * Checks whether the current user owns and may write an item, and opens files for reading while
 * leaving their access time alone where permitted.
 */
#include "platform/files/FileAccess.h"

#include "platform/system/SystemLocations.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<ChangeRights> changeRights(const QString &path)
{
    const QByteArray p = QFile::encodeName(openablePath(path));
    struct stat st
    {};
    if (::lstat(p.constData(), &st) != 0)
        return std::nullopt;
    ChangeRights rights;
    rights.ownedByCurrentUser = st.st_uid == ::getuid();
    // access() follows a link and would judge its target, so links take the no-follow call
    // instead.
    rights.writable = S_ISLNK(st.st_mode) ? ::faccessat(AT_FDCWD, p.constData(), W_OK, AT_SYMLINK_NOFOLLOW) == 0
                                          : ::access(p.constData(), W_OK) == 0;
    return rights;
}

int openForReadingQuietly(const char *nativePath, int flags)
{
    // Only the file's owner may open it without updating the access time.
    const int fd = ::open(nativePath, O_RDONLY | O_NOATIME | flags);
    // Only EPERM leads to a second try; other failures, such as ENOENT, return at once with errno
    // intact.
    if (fd >= 0 || errno != EPERM)
        return fd;
    return ::open(nativePath, O_RDONLY | flags);
}

} // namespace platform
