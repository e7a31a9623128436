#include "foundation/FileDigest.h"

#include "foundation/Task.h"
#include "platform/crypto/Crypto.h"
#include "platform/files/FileAccess.h"
#include "platform/system/SystemLocations.h"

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

std::optional<Sha256> sha256Bytes(const char *nativePath, qint64 limit, qint64 offset)
{
    const int fd = platform::openForReadingQuietly(nativePath, O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    thread_local std::unique_ptr<char[]> buffer(new char[kReadBytes]);
    // OpenSSL's SHA-256 uses the processor's SHA instructions where it has
    // them: several times the speed of QCryptographicHash, whose rate bounded
    // the whole search on large same-size files. One digest per thread,
    // started afresh for every file.
    thread_local platform::crypto::Sha256 hash;
    bool ok = hash.start();
    qint64 fed = 0;
    while (ok && (limit < 0 || fed < limit)) {
        if (Task::isCancelled()) {
            ok = false;
            break;
        }
        const qint64 want = limit < 0 ? kReadBytes : std::min(kReadBytes, limit - fed);
        const ssize_t got = ::pread(fd, buffer.get(), size_t(want), off_t(offset + fed));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (got == 0)
            break; // the end of the file
        ok = hash.feed(buffer.get(), size_t(got));
        fed += got;
    }
    closeFileHandle(fd);
    const std::optional<Sha256> digest = hash.finish();
    if (!ok)
        return std::nullopt;
    return digest;
}

std::optional<QString> sha256(const QString &path, qint64 limit, qint64 offset)
{
    const QByteArray native = QFile::encodeName(platform::openablePath(path));
    const std::optional<Sha256> digest = sha256Bytes(native.constData(), limit, offset);
    if (!digest)
        return std::nullopt;
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest->data()), qsizetype(digest->size())).toHex());
}

} // namespace FileDigest
