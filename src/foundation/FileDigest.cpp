#include "foundation/FileDigest.h"

#include "foundation/Task.h"
#include "platform/SystemLocations.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <unistd.h>

namespace FileDigest {

void closeFileHandle(int fd)
{
    if (fd >= 0)
        (void)::close(fd);
}

std::optional<QString> sha256(const QString &path, qint64 limit, qint64 offset)
{
    const QByteArray native = QFile::encodeName(platform::openablePath(path));
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    if (offset > 0 && ::lseek(fd, off_t(offset), SEEK_SET) < 0) {
        closeFileHandle(fd);
        return std::nullopt;
    }
    thread_local std::unique_ptr<char[]> buffer(new char[kReadBytes]);
    // OpenSSL's SHA-256 uses the processor's SHA instructions where it has
    // them: several times the speed of QCryptographicHash, whose rate bounded
    // the whole search on large same-size files.
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> hash(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool ok = hash && EVP_DigestInit_ex(hash.get(), EVP_sha256(), nullptr) == 1;
    qint64 fed = 0;
    while (ok && (limit < 0 || fed < limit)) {
        if (Task::isCancelled()) {
            ok = false;
            break;
        }
        const qint64 want = limit < 0 ? kReadBytes : std::min(kReadBytes, limit - fed);
        const ssize_t got = ::read(fd, buffer.get(), size_t(want));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (got == 0)
            break; // the end of the file
        ok = EVP_DigestUpdate(hash.get(), buffer.get(), size_t(got)) == 1;
        fed += got;
    }
    closeFileHandle(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ok || EVP_DigestFinal_ex(hash.get(), digest, &length) != 1)
        return std::nullopt;
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), length).toHex());
}

} // namespace FileDigest
