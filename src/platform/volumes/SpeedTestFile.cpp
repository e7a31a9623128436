#include "platform/volumes/SpeedTestFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

SpeedTestFile::~SpeedTestFile()
{
    close();
}

bool SpeedTestFile::setDirect(bool on)
{
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) != 0)
        return false;
    m_direct = on;
    return true;
}

bool SpeedTestFile::create(const QString &path)
{
    close();
    m_path = QFile::encodeName(path);
    m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return false;
    m_created = true;
    struct stat info
    {};
    if (::fstat(m_fd, &info) != 0) {
        close();
        return false;
    }
    m_device = info.st_dev;
    m_inode = info.st_ino;
    // File systems without direct I/O refuse the flag (EINVAL).
    setDirect(true);
    return true;
}

qint64 SpeedTestFile::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        // A file system that took the flag but refuses direct writes: go on
        // through the cache, which is dropped after the flush.
        if (errno == EINVAL && m_direct && setDirect(false))
            continue;
        return -1;
    }
}

bool SpeedTestFile::finishWriting()
{
    if (m_fd < 0)
        return false;
    bool flushed = ::fsync(m_fd) == 0;
    if (flushed && !m_direct)
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
    flushed = ::close(m_fd) == 0 && flushed;
    m_fd = -1;
    return flushed;
}

bool SpeedTestFile::openForReading()
{
    close();
    if (!m_created)
        return false;
    m_fd = ::open(m_path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    struct stat info
    {};
    if (::fstat(m_fd, &info) != 0 || info.st_dev != m_device || info.st_ino != m_inode) {
        close();
        return false;
    }
    const bool wasDirect = m_direct;
    if (!setDirect(true))
        m_direct = false;
    // Written through the cache: make sure what is read comes from the disk.
    if (!m_direct || !wasDirect)
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
    return true;
}

qint64 SpeedTestFile::read(char *data, qint64 size)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size_t(size));
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        if (errno == EINVAL && m_direct && setDirect(false))
            continue;
        return -1;
    }
}

void SpeedTestFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void SpeedTestFile::remove()
{
    close();
    // Only the file made here: one put at its place since is left alone.
    struct stat info
    {};
    if (m_created && ::lstat(m_path.constData(), &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode)
        ::unlink(m_path.constData());
    m_created = false;
}

} // namespace platform
