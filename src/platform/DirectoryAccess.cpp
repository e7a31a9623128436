#include "platform/DirectoryAccess.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

int openDirectoryBeneath(int dirFd, const char *relative)
{
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    static std::atomic<bool> haveOpenat2{true};
    if (haveOpenat2) {
        open_how how{};
        how.flags = flags;
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
        const long fd = syscall(SYS_openat2, dirFd, relative, &how, sizeof how);
        if (fd >= 0 || errno != ENOSYS)
            return int(fd);
        haveOpenat2 = false; // older kernel: fall back below
    }
    // Without openat2 only the last component is guarded against links.
    return openat(dirFd, relative, flags);
}

int openSubfolderOnSameMount(int dirFd, const char *name)
{
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    static std::atomic<bool> haveOpenat2{true};
    if (haveOpenat2) {
        open_how how{};
        how.flags = flags;
        how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const long fd = syscall(SYS_openat2, dirFd, name, &how, sizeof how);
        // A sandbox that filters the call answers EPERM, which opening a
        // folder for reading never does: decided below as without openat2.
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return int(fd);
        if (errno == ENOSYS)
            haveOpenat2 = false; // older kernel
    }
    // Without openat2 the devices tell: a mount of another volume differs.
    const int fd = openat(dirFd, name, flags);
    if (fd < 0)
        return -1;
    struct stat parent, child;
    if (fstat(dirFd, &parent) != 0 || fstat(fd, &child) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (parent.st_dev != child.st_dev) {
        ::close(fd);
        errno = EXDEV;
        return -1;
    }
    return fd;
}

} // namespace platform
