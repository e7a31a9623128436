#include "support/DeepTree.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

qint64 makeDeepTree(const QString &top, int levels, qint64 bytes)
{
    if (!QDir().mkpath(top))
        return -1;
    int fd = open(QFile::encodeName(top).constData(), kFolderFlags);
    for (int i = 0; fd >= 0 && i < levels; ++i) {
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
    const bool written = write(file, content.data(), content.size()) == ssize_t(content.size()) && fsync(file) == 0
                         && fstat(file, &st) == 0;
    close(file);
    return written ? qint64(st.st_blocks) * 512 : -1;
}

void removeDeepTree(const QString &top)
{
    // Down the chain and back up through "..", holding one folder open at a
    // time, so that no limit on open files stops it.
    int fd = open(QFile::encodeName(top).constData(), kFolderFlags);
    int depth = 0;
    for (int next; fd >= 0 && (next = openat(fd, "d", kFolderFlags)) >= 0; ++depth) {
        close(fd);
        fd = next;
    }
    if (fd < 0)
        return;
    unlinkat(fd, "bottom.bin", 0);
    for (; depth > 0 && fd >= 0; --depth) {
        const int up = openat(fd, "..", kFolderFlags);
        close(fd);
        fd = up;
        if (fd >= 0)
            unlinkat(fd, "d", AT_REMOVEDIR);
    }
    if (fd >= 0)
        close(fd);
    QDir(top).removeRecursively();
}

void onThreadWithStack(unsigned stackBytes, const std::function<void()> &work)
{
    QThread *thread = QThread::create(work);
    thread->setStackSize(stackBytes);
    thread->start();
    thread->wait();
    delete thread;
}
