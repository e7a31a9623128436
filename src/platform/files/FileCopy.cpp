#include "platform/files/FileOps.h"

#include "platform/files/DirectoryAccess.h"
#include "platform/files/FileOpsWalk.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// Copies of files and folders, and moves made by copying and removing (to
// another disk): the copy walk and what it is careful about.

namespace platform {

using namespace fileops;

namespace {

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

} // namespace platform
