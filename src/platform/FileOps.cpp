/*
 * Renames, removes, copies and checks files with Linux system calls, reporting the outcome as a
 * FileError that holds an errno value, 0 for success. removeItem works depth first through open
 * folder descriptors and carries on after a failure, keeping the first error. copyItem recurses by
 * path and stops at its first error. A symbolic link met as an entry is itself removed or
 * recreated, not its target. A test hook can make renameNoReplace and removeItem fail before they
 * touch the disk.
 */
#include "platform/FileOps.h"

#include "platform/SystemPaths.h"

#include <QByteArrayList>
#include <QFile>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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
    // closedir closes the descriptor it was given, so the listing works on a duplicate and the
    // caller's dirFd stays open.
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
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // must be 0 before each call.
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

// Keeps the earliest error, which is usually the cause: a file that cannot be deleted also makes
// its folder fail later with ENOTEMPTY.
void note(int &first, int error)
{
    if (first == 0)
        first = error;
}

// Empties the folder open as `dirFd`. Subfolders are opened relative to it and
// never through a link, so a link planted inside cannot lead the walk outside;
// a folder on another device (a volume mounted inside) is not entered.
void removeContents(int dirFd, dev_t device, int &first)
{
    QByteArrayList names;
    int error = 0;
    if (!listNames(dirFd, names, error)) {
        note(first, error);
        return;
    }
    for (const QByteArray &name : names) {
        struct stat st;
        if (fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry that has vanished meanwhile is already in the wanted state, so ENOENT is no
            // error here or below.
            if (errno != ENOENT)
                note(first, errno);
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (st.st_dev != device) {
                // The mounted folder stays, so removing its parent fails as well, but the caller
                // still sees EXDEV as the first error.
                note(first, EXDEV);
                continue;
            }
            const int sub = openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) {
                note(first, errno);
                continue;
            }
            removeContents(sub, device, first);
            close(sub);
            if (unlinkat(dirFd, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                note(first, errno);
        } else if (unlinkat(dirFd, name.constData(), 0) != 0 && errno != ENOENT) {
            note(first, errno);
        }
    }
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
        // write may take fewer bytes than asked: after 40000 of 65536, the next round sends the
        // remaining 25536.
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

// Returns 0 or the errno of the first failing step. The target must not exist: symlink, O_EXCL,
// mkdir and mkfifo each refuse an existing name. Failing to set the times is ignored.
int copyTree(const QByteArray &from, const QByteArray &to)
{
    struct stat st;
    if (lstat(from.constData(), &st) != 0)
        return errno;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    const mode_t mode = st.st_mode & 07777;

    if (S_ISLNK(st.st_mode)) {
        // readlink adds no terminator and cuts long targets silently, so the buffer has one byte
        // more than the reported length; a link reporting length 0 gets 4096 bytes.
        QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, '\0');
        const ssize_t n = readlink(from.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return errno;
        target.truncate(n);
        if (symlink(target.constData(), to.constData()) != 0)
            return errno;
        utimensat(AT_FDCWD, to.constData(), times, AT_SYMLINK_NOFOLLOW);
        return 0;
    }
    if (S_ISREG(st.st_mode)) {
        const int in = open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (in < 0)
            return errno;
        // Only the owner can open the copy while it is being filled; the source's mode follows
        // once the contents are complete.
        const int out = open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (out < 0) {
            const int e = errno;
            close(in);
            return e;
        }
        int e = copyFileContents(in, out);
        if (e == 0 && fchmod(out, mode) != 0)
            e = errno;
        // Set after the last write, which would otherwise change the modification time again.
        if (e == 0)
            futimens(out, times);
        close(in);
        // Some write errors surface only at close, so its result counts unless an earlier error is
        // already held.
        if (close(out) != 0 && e == 0)
            e = errno;
        return e;
    }
    if (S_ISDIR(st.st_mode)) {
        // The owner needs full access while the entries are created; a read-only source mode
        // applied now would block them. Mode and times therefore come last, also because adding
        // entries changes the folder's times.
        if (mkdir(to.constData(), S_IRWXU) != 0)
            return errno;
        const int dirFd = open(from.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dirFd < 0)
            return errno;
        QByteArrayList names;
        int e = 0;
        const bool listed = listNames(dirFd, names, e);
        close(dirFd);
        if (!listed)
            return e;
        for (const QByteArray &name : names) {
            e = copyTree(from + '/' + name, to + '/' + name);
            if (e != 0)
                return e;
        }
        if (chmod(to.constData(), mode) != 0)
            return errno;
        utimensat(AT_FDCWD, to.constData(), times, 0);
        return 0;
    }
    if (S_ISFIFO(st.st_mode))
        return mkfifo(to.constData(), mode) == 0 ? 0 : errno;
    return EOPNOTSUPP; // sockets and device nodes are not copied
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

// The kernel checks and renames in one step, so an existing target gives EEXIST and is not
// overwritten.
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

FileError removeItem(const QString &path)
{
    if (const int fault = testFault(path))
        return {fault};
    const QByteArray p = encode(path);
    struct stat st;
    if (lstat(p.constData(), &st) != 0)
        return {errno};
    if (!S_ISDIR(st.st_mode))
        return {unlink(p.constData()) == 0 ? 0 : errno};
    const int dirFd = open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return {errno};
    int first = 0;
    // The folder's own device is the reference for the whole walk, so mounts below it are
    // recognised at any depth.
    removeContents(dirFd, st.st_dev, first);
    close(dirFd);
    if (rmdir(p.constData()) != 0)
        note(first, errno);
    return {first};
}

FileError copyItem(const QString &from, const QString &to)
{
    return {copyTree(encode(from), encode(to))};
}

// Uses lstat, so a link whose target is gone still counts as present.
FileError linkStatus(const QString &path)
{
    struct stat st;
    return {lstat(encode(path).constData(), &st) == 0 ? 0 : errno};
}

void setFileFaultForTesting(std::function<int(const QString &path)> fault)
{
    QMutexLocker lock(&faultMutex());
    faultHook() = std::move(fault);
}

int testFault(const QString &path)
{
    // The hook runs with the mutex held, so it must not call testFault or setFileFaultForTesting
    // itself.
    QMutexLocker lock(&faultMutex());
    return faultHook() ? faultHook()(path) : 0;
}

} // namespace platform
