#include "platform/files/FileOps.h"

#include "platform/files/DirectoryAccess.h"
#include "platform/files/FileOpsWalk.h"
#include "platform/system/SystemLocations.h"
#include "platform/volumes/MountedVolumes.h"

#include <QByteArrayList>
#include <QFile>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

namespace platform {

namespace fileops {

QByteArray encode(const QString &path)
{
    return QFile::encodeName(openablePath(path));
}

QMutex &faultMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<int(const QString &)> &faultHook()
{
    static std::function<int(const QString &)> hook;
    return hook;
}

bool listNames(int dirFd, QByteArrayList &names, int &error)
{
    const int listFd = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (listFd < 0) {
        error = errno;
        return false;
    }
    DIR *dir = fdopendir(listFd);
    if (!dir) {
        error = errno;
        close(listFd);
        return false;
    }
    errno = 0;
    while (const dirent *entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
        errno = 0;
    }
    const int readError = errno;
    closedir(dir);
    if (readError != 0) {
        error = readError;
        return false;
    }
    return true;
}

void note(int &first, int error)
{
    if (first == 0)
        first = error;
}

bool lockedEntry(const QByteArray &path);

// Whether the entry `name` of the folder open as `dirFd` (a file or folder;
// other kinds are not opened) is immutable or append-only.
bool lockedAt(int dirFd, const char *name)
{
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return false;
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool locked = flagsAllowRemoval(fd) != 0;
    close(fd);
    return locked;
}

// Notes a failed removal of the entry `name` of the folder open as `dirFd`:
// refused as EPERM, it may be the entry's lock or its folder's, which no
// account can get past.
void noteFailure(Removal &r, int error, int dirFd, const char *name)
{
    note(r.first, error);
    if (error == EPERM && !r.locked)
        r.locked = flagsAllowRemoval(dirFd) != 0 || lockedAt(dirFd, name);
}

// A folder being emptied: its subfolders still to empty and remove, and how
// to reach it again. The removal keeps these on a stack of its own rather than
// on the thread's, so a tree of any depth is removed whole (a thread's stack
// holds some ten thousand levels of a recursive walk).
struct EmptiedFolder
{
    QByteArrayList folders;
    qsizetype next = 0;
    int depth = 0;
    int dirFd = -1;    // open while its subfolders are emptied (held), else -1
    int anchorFd = -1; // the last folder above kept open, for one not held
    std::string below; // its path under anchorFd
    QByteArray path;   // its whole path, kept only while the fault seam is set
};

// Removes the files of the folder open as `dirFd` (taken over), at `depth`
// below the removal's top, and puts it on `folders` for its subfolders;
// `below` is its path under `anchorFd`, the last folder above kept open.
// False, with nothing put, when the folder cannot be listed.
bool emptyFiles(std::vector<EmptiedFolder> &folders, int dirFd, dev_t device, Removal &r, int depth, int anchorFd,
                std::string below, QByteArray path)
{
    QByteArrayList names;
    int error = 0;
    if (!listNames(dirFd, names, error)) {
        note(r.first, error);
        close(dirFd);
        return false;
    }
    EmptiedFolder folder;
    for (const QByteArray &name : names) {
        struct stat st;
        bool mountPoint = false;
        if (const int e = statEntry(dirFd, name.constData(), st, mountPoint)) {
            if (e != ENOENT)
                note(r.first, e);
            continue;
        }
        if (mountPoint || (S_ISDIR(st.st_mode) && st.st_dev != device)) {
            note(r.first, EXDEV);
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            folder.folders.append(name);
        } else if (const int fault = r.seam ? testFault(QFile::decodeName(path + '/' + name)) : 0) {
            note(r.first, fault);
        } else if (unlinkat(dirFd, name.constData(), 0) == 0) {
            ++r.removed;
        } else if (errno != ENOENT) {
            noteFailure(r, errno, dirFd, name.constData());
        }
    }
    const bool held = depth < kHeldDepth || below.size() >= kHeldSpan;
    if (!held)
        close(dirFd);
    folder.depth = depth;
    folder.dirFd = held ? dirFd : -1;
    folder.anchorFd = anchorFd;
    folder.below = std::move(below);
    folder.path = std::move(path);
    folders.push_back(std::move(folder));
    return true;
}

// Removes the subfolder of `folder` last taken, once emptied.
void removeEmptied(const EmptiedFolder &folder, Removal &r)
{
    const bool held = folder.dirFd >= 0;
    const QByteArray &name = folder.folders.at(folder.next - 1);
    const int parent = held ? folder.dirFd : openDirectoryBeneath(folder.anchorFd, folder.below.c_str());
    if (parent < 0) {
        note(r.first, errno);
        return;
    }
    if (unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0)
        ++r.removed;
    else if (errno != ENOENT)
        noteFailure(r, errno, parent, name.constData());
    if (!held)
        close(parent);
}

// Empties the folder open as `dirFd` (taken over), depth first. Subfolders
// are opened relative to an open folder and never through a link, so a link
// planted inside cannot lead the walk outside; a mount point (another volume,
// or a bind mount from this one) is not entered.
void removeContents(int dirFd, dev_t device, Removal &r, const QByteArray &path)
{
    std::vector<EmptiedFolder> folders;
    if (!emptyFiles(folders, dirFd, device, r, 0, -1, std::string(), r.seam ? path : QByteArray()))
        return;
    while (!folders.empty()) {
        EmptiedFolder &folder = folders.back();
        if (folder.next == folder.folders.size()) {
            if (folder.dirFd >= 0)
                close(folder.dirFd);
            folders.pop_back();
            if (!folders.empty())
                removeEmptied(folders.back(), r);
            continue;
        }
        const QByteArray &name = folder.folders.at(folder.next++);
        const bool held = folder.dirFd >= 0;
        std::string childBelow = held ? name.toStdString() : folder.below + '/' + name.toStdString();
        const int sub = held ? openat(folder.dirFd, name.constData(), kFolderFlags)
                             : openDirectoryBeneath(folder.anchorFd, childBelow.c_str());
        if (sub < 0) {
            note(r.first, errno);
            continue;
        }
        struct stat st;
        if (fstat(sub, &st) != 0 || st.st_dev != device) { // mounted there meanwhile
            note(r.first, EXDEV);
            close(sub);
            continue;
        }
        // Not listed: nothing was put, and the folder is removed if it can be.
        if (!emptyFiles(folders, sub, device, r, folder.depth + 1, held ? folder.dirFd : folder.anchorFd,
                        std::move(childBelow), r.seam ? folder.path + '/' + name : QByteArray()))
            removeEmptied(folders.back(), r);
    }
}

// The folder of the entry at `path`, for a removal of the entry itself.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
}

bool faultSeamSet();

Removal removeTree(const QString &path)
{
    Removal r;
    if ((r.first = testFault(path)))
        return r;
    r.seam = faultSeamSet();
    const QByteArray p = encode(path);
    struct stat st;
    bool mountPoint = false;
    if ((r.first = statEntry(AT_FDCWD, p.constData(), st, mountPoint)))
        return r;
    if (mountPoint) {
        r.first = EXDEV;
        return r;
    }
    // The item itself refused: its own lock, or its folder's.
    const auto itemRefused = [&r, &p](int error) {
        note(r.first, error);
        if (error == EPERM && !r.locked)
            r.locked = lockedEntry(p) || lockedEntry(folderOf(p));
    };
    if (!S_ISDIR(st.st_mode)) {
        if (unlink(p.constData()) == 0)
            r.removed = 1;
        else
            itemRefused(errno);
        return r;
    }
    const int dirFd = open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) {
        r.first = errno;
        return r;
    }
    removeContents(dirFd, st.st_dev, r, p);
    if (rmdir(p.constData()) == 0)
        ++r.removed;
    else
        itemRefused(errno);
    return r;
}

// `path` with its folder's links resolved, the last component kept as it is.
QByteArray canonicalEntry(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0 || path.size() == 1)
        return path;
    const QByteArray parent = slash == 0 ? QByteArray("/") : path.left(slash);
    char *real = realpath(parent.constData(), nullptr);
    if (!real)
        return path;
    QByteArray out(real);
    std::free(real);
    if (!out.endsWith('/'))
        out += '/';
    return out + path.mid(slash + 1);
}

// The mount table's word on the entry `name` of the folder open as `dirFd`,
// for kernels whose statx cannot tell mount points.
bool inMountTable(int dirFd, const char *name)
{
    QByteArray path;
    if (name[0] != '/') {
        char buffer[PATH_MAX];
        if (dirFd == AT_FDCWD) {
            if (!getcwd(buffer, sizeof buffer))
                return false;
            path = buffer;
        } else {
            const QByteArray link = "/proc/self/fd/" + QByteArray::number(dirFd);
            const ssize_t n = readlink(link.constData(), buffer, sizeof buffer);
            if (n <= 0)
                return false;
            path = QByteArray(buffer, n);
        }
        if (!path.endsWith('/'))
            path += '/';
    }
    path += name;
    return mountedVolumes().contains(QFile::decodeName(canonicalEntry(path)));
}

int flagsAllowRemoval(int fd)
{
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        return 0;
    return (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) ? EPERM : 0;
}

// Whether the file or folder at `path` carries a flag that forbids its removal.
// Other kinds are not opened: opening a device can act on it.
bool lockedEntry(const QByteArray &path)
{
    struct stat st;
    if (lstat(path.constData(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return false;
    const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool locked = flagsAllowRemoval(fd) != 0;
    close(fd);
    return locked;
}

} // namespace fileops

using namespace fileops;

bool FileError::isPermission() const
{
    return code == EACCES || code == EPERM;
}

bool FileError::isMissing() const
{
    return code == ENOENT;
}

QString FileError::text() const
{
    return QString::fromLocal8Bit(std::strerror(code));
}

FileError renameNoReplace(const QString &from, const QString &to)
{
    if (const int fault = testFault(from))
        return {fault};
    const QByteArray f = encode(from);
    const QByteArray t = encode(to);
    if (syscall(SYS_renameat2, AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return {};
    return {errno};
}

namespace {

// The folder reached from `base` through `folders`, each opened without
// following a link; -1 with errno set on failure.
int openFolderChain(const QString &base, const QStringList &folders)
{
    int fd = ::open(encode(base).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    for (const QString &name : folders) {
        if (fd < 0)
            return -1;
        const int next = ::openat(fd, encode(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fd = next;
    }
    return fd;
}

} // namespace

FileError moveEntryNoReplace(const QString &fromBase, const QStringList &fromFolders, const QString &fromName,
                             const QString &toBase, const QStringList &toFolders, const QString &toName)
{
    if (const int fault = testFault(fromBase + u'/' + fromFolders.join(u'/') + u'/' + fromName))
        return {fault};
    if (fromName.isEmpty() || toName.isEmpty() || fromName.contains(u'/') || toName.contains(u'/'))
        return {EINVAL};
    const int from = openFolderChain(fromBase, fromFolders);
    if (from < 0)
        return {errno};
    const int to = openFolderChain(toBase, toFolders);
    if (to < 0) {
        const int saved = errno;
        ::close(from);
        return {saved};
    }
    const int result = int(
        syscall(SYS_renameat2, from, encode(fromName).constData(), to, encode(toName).constData(), RENAME_NOREPLACE));
    const int saved = result == 0 ? 0 : errno;
    ::close(from);
    ::close(to);
    return {saved};
}

bool isLocked(const QString &path)
{
    const QByteArray p = encode(path);
    const qsizetype slash = p.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? p.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    return lockedEntry(p) || lockedEntry(folder);
}

FileError removeItem(const QString &path)
{
    return {removeTree(path).first};
}

FileError removeItem(const QString &path, bool &lockedInside)
{
    const Removal removal = removeTree(path);
    lockedInside = removal.locked;
    return {removal.first};
}

FileError linkStatus(const QString &path)
{
    struct stat st;
    return {lstat(encode(path).constData(), &st) == 0 ? 0 : errno};
}

int statEntry(int dirFd, const char *name, struct stat &st, bool &mountPoint)
{
    struct statx sx;
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS, &sx) != 0) {
        if (errno != ENOSYS)
            return errno;
        if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        mountPoint = S_ISDIR(st.st_mode) && inMountTable(dirFd, name);
        return 0;
    }
    st = {};
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.st_ino = sx.stx_ino;
    st.st_mode = sx.stx_mode;
    st.st_nlink = sx.stx_nlink;
    st.st_uid = sx.stx_uid;
    st.st_gid = sx.stx_gid;
    st.st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
    st.st_size = off_t(sx.stx_size);
    st.st_blksize = blksize_t(sx.stx_blksize);
    st.st_blocks = blkcnt_t(sx.stx_blocks);
    st.st_atim = {sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec};
    st.st_mtim = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
    st.st_ctim = {sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec};
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        mountPoint = (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    else
        mountPoint = S_ISDIR(st.st_mode) && inMountTable(dirFd, name);
    return 0;
}

bool isMountPoint(const QString &path)
{
    struct stat st;
    bool mountPoint = false;
    return statEntry(AT_FDCWD, encode(path).constData(), st, mountPoint) == 0 && mountPoint;
}

bool containsMountPoint(const QString &path)
{
    const QByteArray p = encode(path);
    struct stat st;
    if (lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    char *real = realpath(p.constData(), nullptr);
    if (!real)
        return false;
    QString inside = QFile::decodeName(real);
    std::free(real);
    if (!inside.endsWith(QLatin1Char('/')))
        inside += QLatin1Char('/');
    const QStringList points = mountedVolumes();
    return std::any_of(points.begin(), points.end(), [&](const QString &point) { return point.startsWith(inside); });
}

void setFileFaultForTesting(std::function<int(const QString &path)> fault)
{
    QMutexLocker lock(&faultMutex());
    faultHook() = std::move(fault);
}

namespace fileops {

bool faultSeamSet()
{
    QMutexLocker lock(&faultMutex());
    return bool(faultHook());
}

} // namespace fileops

int testFault(const QString &path)
{
    QMutexLocker lock(&faultMutex());
    return faultHook() ? faultHook()(path) : 0;
}

} // namespace platform
