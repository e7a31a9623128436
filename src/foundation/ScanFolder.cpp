/*
 * Chooses how to open a folder by whether its cleaned path lies in the home, then lists names
 * through that same descriptor, so the folder that passed the link checks is the one read.
 */
#include "foundation/ScanFolder.h"

#include "foundation/FS.h"
#include "platform/files/DirectoryAccess.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FS {

int openScanFolder(const QString &path)
{
    const QString given = QDir::cleanPath(path);
    const QByteArray native = QFile::encodeName(given);
    const QString base = home();
    // The added slash keeps siblings out: with a home of /home/a, /home/ab fails this test and
    // takes the plain open below.
    if (given == base || given.startsWith(base + QLatin1Char('/')))
        return platform::openDirectoryWithin(QFile::encodeName(base).constData(), native.constData());
    return ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
}

std::optional<QStringList> scanFolderNames(const QString &path, bool folders)
{
    const int fd = openScanFolder(path);
    if (fd < 0)
        return std::nullopt;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        // close() may overwrite errno, which the caller reads as the reason for the failure.
        const int err = errno;
        ::close(fd);
        errno = err;
        return std::nullopt;
    }
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (folders) {
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                // Some file systems report no type, hence the fstatat; a link becomes DT_REG here
                // and is skipped below.
                type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
            }
            if (type != DT_DIR)
                continue;
        }
        names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    return names;
}

} // namespace FS
