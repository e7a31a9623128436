#include "platform/DirectoryAccess.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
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

} // namespace platform
