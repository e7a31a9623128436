#include "platform/files/FileOps.h"

#include "platform/files/DirectoryAccess.h"
#include "platform/system/SystemLocations.h"
#include "platform/volumes/MountedVolumes.h"

#include <QByteArrayList>
#include <QFile>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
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

namespace {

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

// The names in an open folder, "." and ".." left out. Collected first so that
// removing entries does not disturb the listing.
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

// What one removal walk did: its first error and how many entries it removed.
struct Removal
{
    int first = 0;
    qint64 removed = 0;
    bool locked = false; // an entry it could not remove is locked, or lies in a locked folder
    bool seam = false;   // the tests' fault seam is set: each file is asked about by its path
};

int flagsAllowRemoval(int fd);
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

// Folders down to this depth stay open while the folders inside them are
// emptied; deeper ones are closed once read, and the folders inside them (and
// they themselves, to remove those) are opened again below the last folder
// kept open, which is kept short: a folder whose path has grown this many
// bytes beyond it stays open too. That bounds the descriptors a removal holds
// and the paths it opens, however deep the tree.
constexpr int kHeldDepth = 96;
constexpr size_t kHeldSpan = 2048;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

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

int copyFileContents(int in, int out)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        ssize_t written = 0;
        while (written < n) {
            const ssize_t w = write(out, buffer + written, size_t(n - written));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            written += w;
        }
    }
}

// One copy walk: the device of its top, and whether every source entry must
// also be found removable (for a move by copy and removal).
struct CopyWalk
{
    dev_t device = 0;
    bool checkRemovable = false;
    bool madeTop = false; // the top of the copy was created by this walk
};

// Whether the sticky-bit rule lets this process unlink an entry with status
// `st` from a folder with status `folder`: 0 or EPERM.
int stickyAllows(const struct stat &folder, const struct stat &st)
{
    const uid_t me = geteuid();
    if ((folder.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && folder.st_uid != me)
        return EPERM;
    return 0;
}

// Whether entries can be unlinked from the folder at `path`: 0 or the errno.
int entriesRemovable(const QByteArray &path)
{
    return faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Immutable or append-only items cannot be removed (and nothing can be
// unlinked from such a folder); file systems without these flags say nothing.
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

// A folder being copied: its entries still to copy, its source status (for
// its entries' sticky-bit check, and its mode and times, given to the copy
// once it is filled) and how to reach both folders again. The copy keeps
// these on a stack of its own rather than on the thread's, so a tree of any
// depth is copied whole; the folders are opened relative to their parents,
// so no path grows with the depth.
struct CopiedFolder
{
    QByteArrayList names;
    qsizetype next = 0;
    struct stat st = {};
    int from = -1; // both open while its entries are copied, and while below it when held
    int to = -1;
    bool held = true;
    int depth = 0;
    size_t span = 0; // bytes of its path beyond the last held folder above
};

// The copy's stack; its folders are closed however the copy ends.
struct CopyStack
{
    std::vector<CopiedFolder> folders;
    CopyStack() = default;
    CopyStack(const CopyStack &) = delete;
    CopyStack &operator=(const CopyStack &) = delete;
    ~CopyStack()
    {
        while (!folders.empty())
            pop();
    }
    void close(CopiedFolder &folder)
    {
        if (folder.from >= 0)
            ::close(folder.from);
        if (folder.to >= 0)
            ::close(folder.to);
        folder.from = folder.to = -1;
    }
    void pop()
    {
        close(folders.back());
        folders.pop_back();
    }
};

// Copies the entry `fromName` of the folder open as `fromDir` to `toName` in
// the folder open as `toDir` (AT_FDCWD with whole paths for the top); a
// folder is made, and put on `stack` for its entries. `parent` is the source
// status of the folder the entry lies in, none for the top.
int copyEntry(CopyStack &stack, int fromDir, const char *fromName, int toDir, const char *toName, CopyWalk &walk,
              const struct stat *parent, int depth, size_t span)
{
    struct stat st;
    bool mountPoint = false;
    if (const int e = statEntry(fromDir, fromName, st, mountPoint))
        return e;
    if (!parent)
        walk.device = st.st_dev;
    if (mountPoint || (S_ISDIR(st.st_mode) && st.st_dev != walk.device))
        return EXDEV;
    if (walk.checkRemovable) {
        struct stat folderStatus;
        const struct stat *folder = parent;
        if (!folder) { // the item's own folder must let it go
            const QByteArray from(fromName);
            const qsizetype slash = from.lastIndexOf('/');
            const QByteArray folderPath = slash > 0 ? from.left(slash) : QByteArray(slash == 0 ? "/" : ".");
            if (stat(folderPath.constData(), &folderStatus) != 0)
                return errno;
            if (const int e = entriesRemovable(folderPath))
                return e;
            folder = &folderStatus;
        }
        if (const int e = stickyAllows(*folder, st))
            return e;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    const mode_t mode = st.st_mode & 07777;

    if (S_ISLNK(st.st_mode)) {
        QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, '\0');
        const ssize_t n = readlinkat(fromDir, fromName, target.data(), size_t(target.size()));
        if (n < 0)
            return errno;
        target.truncate(n);
        if (symlinkat(target.constData(), toDir, toName) != 0)
            return errno;
        walk.madeTop = true;
        utimensat(toDir, toName, times, AT_SYMLINK_NOFOLLOW);
        return 0;
    }
    if (S_ISREG(st.st_mode)) {
        const int in = openat(fromDir, fromName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (in < 0)
            return errno;
        if (const int e = walk.checkRemovable ? flagsAllowRemoval(in) : 0) {
            close(in);
            return e;
        }
        const int out = openat(toDir, toName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (out < 0) {
            const int e = errno;
            close(in);
            return e;
        }
        walk.madeTop = true;
        int e = copyFileContents(in, out);
        if (e == 0 && fchmod(out, mode) != 0)
            e = errno;
        if (e == 0)
            futimens(out, times);
        close(in);
        if (close(out) != 0 && e == 0)
            e = errno;
        return e;
    }
    if (S_ISDIR(st.st_mode)) {
        CopiedFolder folder;
        folder.from = openat(fromDir, fromName, kFolderFlags);
        if (folder.from < 0)
            return errno;
        int e = walk.checkRemovable ? flagsAllowRemoval(folder.from) : 0;
        if (e == 0 && listNames(folder.from, folder.names, e) && walk.checkRemovable && !folder.names.isEmpty()
            && faccessat(folder.from, ".", W_OK | X_OK, AT_EACCESS) != 0)
            e = errno;
        if (e == 0 && mkdirat(toDir, toName, S_IRWXU) != 0)
            e = errno;
        if (e == 0) {
            walk.madeTop = true;
            if ((folder.to = openat(toDir, toName, kFolderFlags)) < 0)
                e = errno;
        }
        if (e != 0) {
            stack.close(folder);
            return e;
        }
        folder.st = st;
        folder.depth = depth;
        folder.span = span;
        folder.held = depth < kHeldDepth || span >= kHeldSpan;
        stack.folders.push_back(std::move(folder));
        return 0;
    }
    if (S_ISFIFO(st.st_mode)) {
        if (mkfifoat(toDir, toName, mode) != 0)
            return errno;
        walk.madeTop = true;
        // The process's umask took bits off the mode it was made with.
        if (fchmodat(toDir, toName, mode, 0) != 0)
            return errno;
        utimensat(toDir, toName, times, AT_SYMLINK_NOFOLLOW);
        return 0;
    }
    return EOPNOTSUPP; // sockets and device nodes are not copied
}

// Opens both folders of the last one on `stack` again, below the last held one.
int reopenCopied(CopyStack &stack)
{
    size_t anchor = stack.folders.size() - 1;
    while (!stack.folders[anchor].held)
        --anchor;
    std::string relative;
    for (size_t i = anchor + 1; i < stack.folders.size(); ++i) {
        const CopiedFolder &above = stack.folders[i - 1];
        if (i > anchor + 1)
            relative += '/';
        relative += above.names.at(above.next - 1).toStdString();
    }
    CopiedFolder &folder = stack.folders.back();
    folder.from = openDirectoryBeneath(stack.folders[anchor].from, relative.c_str());
    if (folder.from < 0)
        return errno;
    folder.to = openDirectoryBeneath(stack.folders[anchor].to, relative.c_str());
    return folder.to < 0 ? errno : 0;
}

// Copies the item at `from` to `to`, depth first in the order of each
// folder's listing; the first failure stops it. Links are copied as links and
// never followed; a folder gets its mode and times once its entries are in.
int copyTree(const QByteArray &from, const QByteArray &to, CopyWalk &walk)
{
    CopyStack stack;
    int e = copyEntry(stack, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), walk, nullptr, 0, 0);
    while (e == 0 && !stack.folders.empty()) {
        CopiedFolder &folder = stack.folders.back();
        // Back from a subfolder to a folder closed meanwhile.
        if (folder.from < 0 && (e = reopenCopied(stack)) != 0)
            break;
        if (folder.next == folder.names.size()) {
            if (fchmod(folder.to, folder.st.st_mode & 07777) != 0) {
                e = errno;
                break;
            }
            const struct timespec times[2] = {folder.st.st_atim, folder.st.st_mtim};
            futimens(folder.to, times);
            stack.pop();
            continue;
        }
        const QByteArray &name = folder.names.at(folder.next++);
        const size_t span = folder.held ? size_t(name.size()) : folder.span + 1 + size_t(name.size());
        const size_t levels = stack.folders.size();
        e = copyEntry(stack, folder.from, name.constData(), folder.to, name.constData(), walk, &folder.st,
                      folder.depth + 1, span); // `folder` may be moved from here on
        CopiedFolder &above = stack.folders[levels - 1];
        if (e == 0 && stack.folders.size() > levels && !above.held)
            stack.close(above); // opened again when the copy comes back to it
    }
    return e;
}

} // namespace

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

FileError copyItem(const QString &from, const QString &to)
{
    CopyWalk walk;
    return {copyTree(encode(from), encode(to), walk)};
}

CopyMove moveByCopy(const QString &from, const QString &to)
{
    return moveByCopy(from, to, std::function<int(const QString &)>());
}

namespace {

const QByteArray kUnfinishedPrefix = QByteArrayLiteral(".vesk-copy-");

// The name a copy is made under, in the folder of its destination, until it
// is whole: hidden, short enough for any folder, and naming this process, so
// that a copy whose process died can be told from one still being made.
QByteArray unfinishedName()
{
    static std::atomic<unsigned> counter{0};
    return kUnfinishedPrefix + QByteArray::number(qint64(getpid())) + '-' + QByteArray::number(++counter);
}

} // namespace

CopyMove moveByCopy(const QString &from, const QString &to, const std::function<int(const QString &copy)> &confirm)
{
    if (const int fault = testFault(from))
        return {{fault}};
    if (containsMountPoint(from)) // known at once from the mount table: copy nothing
        return {{EXDEV}};
    const QByteArray target = encode(to);
    struct stat st;
    if (lstat(target.constData(), &st) == 0)
        return {{EEXIST}};
    // The copy is made under a name of its own and takes `to` only once it is
    // whole: a move cut short (the program killed meanwhile) never leaves a
    // part of the item where the whole one is looked for.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
    QByteArray copy;
    CopyWalk walk;
    int e = 0;
    do {
        copy = folder + unfinishedName();
        walk = CopyWalk();
        walk.checkRemovable = true;
        e = copyTree(encode(from), copy, walk);
    } while (e == EEXIST && !walk.madeTop);
    if (e != 0) {
        if (walk.madeTop) // never what was there before
            removeTree(QFile::decodeName(copy));
        return {{e}};
    }
    if (confirm) {
        if (const int refused = confirm(QFile::decodeName(copy))) {
            removeTree(QFile::decodeName(copy));
            return {{refused}};
        }
    }
    if (syscall(SYS_renameat2, AT_FDCWD, copy.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        const int renamed = errno;
        removeTree(QFile::decodeName(copy));
        return {{renamed}};
    }
    const Removal removal = removeTree(from);
    if (removal.first == 0)
        return {};
    if (removal.removed == 0) { // the original is whole: the copy goes
        removeTree(to);
        return {{removal.first}};
    }
    return {{removal.first}, true};
}

void removeUnfinishedCopies(const QString &folder)
{
    const int dirFd = open(encode(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return;
    QByteArrayList names;
    int error = 0;
    const bool listed = listNames(dirFd, names, error);
    close(dirFd);
    if (!listed)
        return;
    for (const QByteArray &name : std::as_const(names)) {
        if (!name.startsWith(kUnfinishedPrefix))
            continue;
        const QByteArray rest = name.mid(kUnfinishedPrefix.size());
        bool ok = false;
        const qint64 pid = rest.left(rest.indexOf('-')).toLongLong(&ok);
        if (!ok || pid <= 0 || pid > INT_MAX)
            continue;
        // Only a copy whose process is gone: one still being made stays.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        removeTree(folder + QLatin1Char('/') + QFile::decodeName(name));
    }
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

namespace {

bool faultSeamSet()
{
    QMutexLocker lock(&faultMutex());
    return bool(faultHook());
}

} // namespace

int testFault(const QString &path)
{
    QMutexLocker lock(&faultMutex());
    return faultHook() ? faultHook()(path) : 0;
}

} // namespace platform
