#include "foundation/FileSnapshot.h"

#include "foundation/Lang.h"
#include "platform/files/FileOps.h"
#include "platform/system/SystemLocations.h"

#include <QFile>
#include <QHashFunctions>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(platform::openablePath(path));
}

QDateTime fromTimespec(const struct timespec &ts)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000, Qt::UTC);
}

QString unreadableText()
{
    return Lang::pick("目录里有读不了的内容，未核对", "Some contents couldn't be read");
}

QString mountedInsideText()
{
    return Lang::pick("目录里挂载了别的磁盘，已跳过", "Another volume is mounted inside");
}

enum class WalkVerdict { ok, unreadable, otherVolume, changed };

// One directory level of the verification walk: every entry is looked at with
// lstat (links are never followed) and folders are entered depth first; a
// mount point is never entered. The first failing entry decides.
WalkVerdict walk(int dirFd, dev_t device, double cutoff)
{
    DIR *dir = fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return WalkVerdict::unreadable;
    }
    WalkVerdict verdict = WalkVerdict::ok;
    while (verdict == WalkVerdict::ok) {
        errno = 0;
        const struct dirent *entry = readdir(dir);
        if (!entry) {
            if (errno != 0)
                verdict = WalkVerdict::unreadable;
            break;
        }
        const char *name = entry->d_name;
        if ((name[0] == '.' && name[1] == '\0') || (name[0] == '.' && name[1] == '.' && name[2] == '\0'))
            continue;
        struct stat st;
        bool mountPoint = false;
        if (const int e = platform::statEntry(dirfd(dir), name, st, mountPoint)) {
            if (e == ENOENT)
                continue; // vanished during the walk
            verdict = WalkVerdict::unreadable;
            break;
        }
        // A bind mount of a folder of the same volume keeps the device number.
        if (mountPoint || st.st_dev != device) {
            verdict = WalkVerdict::otherVolume;
            break;
        }
        const double ctime = double(st.st_ctim.tv_sec) + double(st.st_ctim.tv_nsec) / 1e9;
        if (ctime > cutoff) {
            verdict = WalkVerdict::changed;
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            const int childFd = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (childFd < 0) {
                if (errno == ENOENT)
                    continue;
                // A folder we cannot list may hide changes: do not vouch for it.
                verdict = WalkVerdict::unreadable;
                break;
            }
            verdict = walk(childFd, device, cutoff);
        }
    }
    closedir(dir);
    return verdict;
}

} // namespace

std::optional<FileSnapshot> FileSnapshot::capture(const QString &path)
{
    int error = 0;
    return capture(path, error);
}

std::optional<FileSnapshot> FileSnapshot::capture(const QString &path, int &error)
{
    std::optional<FileSnapshot> entry = captureEntry(path, error);
    if (entry && entry->link)
        return std::nullopt;
    return entry;
}

std::optional<FileSnapshot> FileSnapshot::captureEntry(const QString &path)
{
    int error = 0;
    return captureEntry(path, error);
}

std::optional<FileSnapshot> FileSnapshot::captureEntry(const QString &path, int &error)
{
    error = 0;
    if (path.isEmpty()) {
        error = ENOENT;
        return std::nullopt;
    }
    struct stat st;
    if (::lstat(nativePath(path).constData(), &st) != 0) {
        error = errno;
        return std::nullopt;
    }
    FileSnapshot s;
    s.link = S_ISLNK(st.st_mode);
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.directory = S_ISDIR(st.st_mode);
    s.logicalSize = s.directory ? 0 : qint64(st.st_size);
    s.modified = fromTimespec(st.st_mtim);
    s.names = quint32(std::min<nlink_t>(st.st_nlink, UINT32_MAX));
    return s;
}

bool FileSnapshot::isUnchanged(const QString &path, const std::optional<FileSnapshot> &recorded)
{
    return capture(path) == recorded;
}

bool FileSnapshot::matchesCurrent(const QString &path, const FileSnapshot &stored)
{
    return matches(captureEntry(path), stored);
}

bool FileSnapshot::matches(const std::optional<FileSnapshot> &now, const FileSnapshot &stored)
{
    if (!now)
        return false;
    if (now->device != stored.device || now->inode != stored.inode || now->directory != stored.directory
        || now->link != stored.link)
        return false;
    if (!now->directory && !stored.directory)
        return now->logicalSize == stored.logicalSize && now->modified == stored.modified;
    return true;
}

std::optional<QString> FileSnapshot::verifyDirectory(const QString &path, const QDateTime &since, quint64 device)
{
    const double cutoff = double(since.toMSecsSinceEpoch()) / 1000.0 + 1.0;
    if (platform::isMountPoint(path))
        return mountedInsideText();
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return unreadableText();
    switch (walk(fd, dev_t(device), cutoff)) {
    case WalkVerdict::ok:
        return std::nullopt;
    case WalkVerdict::unreadable:
        return unreadableText();
    case WalkVerdict::otherVolume:
        return mountedInsideText();
    case WalkVerdict::changed:
        return Lang::pick("目录内容在扫描后有变化，已跳过；请重新扫描",
                          "Folder contents changed after scanning — rescan first");
    }
    return unreadableText();
}

QString FileSnapshot::identityText() const
{
    return QString::number(device) + QLatin1Char(':') + QString::number(inode);
}

size_t qHash(const FileSnapshot &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.device, s.inode, s.logicalSize, s.modified, s.directory, s.link);
}
