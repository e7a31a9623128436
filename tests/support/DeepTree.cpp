/*
 * Builds and removes chains of nested folders through descriptors, each step relative to the open
 * parent, so no path grows with the depth. The walks open the next folder before closing the
 * current one and carry failure along as a descriptor of -1, which ends the loop. The functions
 * that make files report allocated bytes rather than the length written.
 */
#include "support/DeepTree.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Anything that is not a real folder, a symbolic link included, fails to open, so a walk cannot
// leave the tree.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

qint64 makeDeepTree(const QString &top, int levels, qint64 bytes)
{
    if (!QDir().mkpath(top))
        return -1;
    int fd = open(QFile::encodeName(top).constData(), kFolderFlags);
    for (int i = 0; fd >= 0 && i < levels; ++i) {
        // An existing "d" makes mkdirat fail, so a second call on the same tree gives -1 instead
        // of reusing it.
        const int next = mkdirat(fd, "d", 0755) == 0 ? openat(fd, "d", kFolderFlags) : -1;
        close(fd);
        fd = next;
    }
    if (fd < 0)
        return -1;
    const int file = openat(fd, "bottom.bin", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    close(fd);
    if (file < 0)
        return -1;
    const std::string content(size_t(bytes), 'b');
    struct stat st;
    // Syncing first matters: a file system may allocate blocks late, and st_blocks, counted in
    // units of 512 bytes, could still be too low.
    const bool written = write(file, content.data(), content.size()) == ssize_t(content.size()) && fsync(file) == 0
                         && fstat(file, &st) == 0;
    close(file);
    return written ? qint64(st.st_blocks) * 512 : -1;
}

qint64 makeFileInDeepTree(const QString &top, int depth, const char *name, qint64 bytes)
{
    int fd = open(QFile::encodeName(top).constData(), kFolderFlags);
    for (int i = 0; fd >= 0 && i < depth; ++i) {
        const int next = openat(fd, "d", kFolderFlags);
        close(fd);
        fd = next;
    }
    if (fd < 0)
        return -1;
    const int file = openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    close(fd);
    if (file < 0)
        return -1;
    const std::string content(size_t(bytes), 'f');
    struct stat st;
    const bool written = write(file, content.data(), content.size()) == ssize_t(content.size()) && fsync(file) == 0
                         && fstat(file, &st) == 0;
    close(file);
    return written ? qint64(st.st_blocks) * 512 : -1;
}

namespace {

// Removes the files of the folder open as `fd` (not its folder "d").
void removeFilesIn(int fd)
{
    // closedir closes the descriptor it was given, so the listing gets its own and the caller's
    // `fd` stays open.
    const int listFd = openat(fd, ".", kFolderFlags);
    DIR *dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            close(listFd);
        return;
    }
    // Names are gathered before any unlink, since changing a folder while readdir walks it may
    // skip entries.
    std::vector<std::string> names;
    while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "d")
            names.push_back(name);
    }
    closedir(dir);
    for (const std::string &name : names)
        unlinkat(fd, name.c_str(), 0);
}

} // namespace

void removeDeepTree(const QString &top)
{
    // Down the chain and back up through "..", holding one folder open at a
    // time, so that no limit on open files stops it.
    int fd = open(QFile::encodeName(top).constData(), kFolderFlags);
    int depth = 0;
    // When no "d" is left, `fd` still holds the deepest folder; three levels give a depth of 3 and
    // so three climbs.
    for (int next; fd >= 0 && (next = openat(fd, "d", kFolderFlags)) >= 0; ++depth) {
        close(fd);
        fd = next;
    }
    if (fd < 0)
        return;
    removeFilesIn(fd);
    for (; depth > 0 && fd >= 0; --depth) {
        const int up = openat(fd, "..", kFolderFlags);
        close(fd);
        fd = up;
        if (fd >= 0) {
            // AT_REMOVEDIR needs an empty folder: the files in "d" went one pass earlier.
            unlinkat(fd, "d", AT_REMOVEDIR);
            removeFilesIn(fd);
        }
    }
    if (fd >= 0)
        close(fd);
    QDir(top).removeRecursively();
}

void onThreadWithStack(unsigned stackBytes, const std::function<void()> &work)
{
    QThread *thread = QThread::create(work);
    // The stack size takes effect only if set before start.
    thread->setStackSize(stackBytes);
    thread->start();
    thread->wait();
    delete thread;
}
