/*
 * Hashes a file, or just its first `limit` bytes, chunk by chunk, and returns the SHA-256 as
 * lowercase hex, or none when opening or reading fails or the task is cancelled.
 */
#include "storage/FileDigest.h"

#include "foundation/Task.h"
#include "platform/SystemLocations.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace FileDigest {

void closeFileHandle(int fd)
{
    if (fd >= 0)
        (void)::close(fd);
}

std::optional<QString> sha256(const QString &path, qint64 limit)
{
    const QByteArray native = QFile::encodeName(platform::openablePath(path));
    // O_NOFOLLOW makes this fail when the last path component is a symbolic link.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    thread_local std::unique_ptr<char[]> buffer(new char[kReadBytes]);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 fed = 0;
    bool ok = true;
    // A negative limit reads to the end of the file.
    while (limit < 0 || fed < limit) {
        if (Task::isCancelled()) {
            ok = false;
            break;
        }
        // With a limit of 10 and 8 bytes fed, this asks for at most 2.
        const qint64 want = limit < 0 ? kReadBytes : std::min(kReadBytes, limit - fed);
        const ssize_t got = ::read(fd, buffer.get(), size_t(want));
        if (got < 0) {
            // A signal interrupted the read; try again.
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (got == 0)
            break; // the end of the file
        hash.addData(QByteArrayView(buffer.get(), got));
        fed += got;
    }
    closeFileHandle(fd);
    if (!ok)
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace FileDigest
