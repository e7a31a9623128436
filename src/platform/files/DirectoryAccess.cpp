#include "platform/files/DirectoryAccess.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <string>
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
    // Without openat2: one component at a time, each without following a
    // link, and never up with "..".
    int current = dirFd;
    const char *at = relative;
    while (*at == '/')
        ++at;
    if (*at == '\0')
        return openat(dirFd, ".", flags);
    while (*at != '\0') {
        const char *end = std::strchr(at, '/');
        const std::string part = end ? std::string(at, size_t(end - at)) : std::string(at);
        if (part == "..") {
            if (current != dirFd)
                ::close(current);
            errno = EXDEV;
            return -1;
        }
        const int next = openat(current, part.c_str(), flags);
        const int err = errno;
        if (current != dirFd)
            ::close(current);
        if (next < 0) {
            errno = err;
            return -1;
        }
        current = next;
        at = end ? end : at + part.size();
        while (*at == '/')
            ++at;
    }
    return current;
}

int openDirectoryWithin(const char *base, const char *path)
{
    const size_t baseLength = std::strlen(base);
    const bool inside = baseLength > 0 && std::strncmp(path, base, baseLength) == 0
                        && (path[baseLength] == '/' || path[baseLength] == '\0');
    const int top = ::open(inside ? base : "/", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (top < 0)
        return -1;
    // Relative to the folder opened: openat2 refuses an absolute path
    // beneath a folder, and the folder itself is ".".
    const char *relative = inside ? path + baseLength : path;
    while (*relative == '/')
        ++relative;
    const int fd = openDirectoryBeneath(top, *relative == '\0' ? "." : relative);
    const int err = errno;
    ::close(top);
    errno = err;
    return fd;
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
