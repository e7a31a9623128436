/*
 * Pins a folder by descriptor for the object's lifetime and resolves names against that descriptor
 * instead of the path. If the constructor's open fails, the descriptor stays negative and the
 * methods answer empty or false.
 */
#include "platform/files/OpenFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

OpenFolder::OpenFolder(const QString &path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

OpenFolder::~OpenFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString OpenFolder::realPath() const
{
    if (m_fd < 0)
        return {};
    // The kernel shows each open descriptor as a link under /proc/self/fd, whose target is the
    // folder's current path.
    return QFileInfo(QStringLiteral("/proc/self/fd/") + QString::number(m_fd)).symLinkTarget();
}

bool OpenFolder::contains(const QString &name) const
{
    struct stat st;
    return m_fd >= 0 && ::fstatat(m_fd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool OpenFolder::createNewFile(const QString &name, const QByteArray &content) const
{
    // A slash would let the name lead into some other folder.
    if (m_fd < 0 || name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    const QByteArray encoded = QFile::encodeName(name);
    const int fd = ::openat(m_fd, encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // close() runs here only after a complete write, and its failure counts too; the next branch
    // closes after a short write, so the descriptor is closed exactly once.
    const bool ok = written == content.size() && ::close(fd) == 0;
    if (written != content.size())
        ::close(fd);
    if (!ok)
        ::unlinkat(m_fd, encoded.constData(), 0);
    return ok;
}

} // namespace platform
