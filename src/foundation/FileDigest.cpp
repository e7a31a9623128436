#include "foundation/FileDigest.h"

#include "foundation/Task.h"
#include "platform/system/SystemLocations.h"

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

namespace {

// The algorithm is looked up once: an implicit look-up at every start of a
// digest takes a lock in OpenSSL, shared by all threads.
const EVP_MD *sha256Algorithm()
{
    static EVP_MD *md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md;
}

} // namespace

std::optional<Sha256> sha256Bytes(const char *nativePath, qint64 limit, qint64 offset)
{
    const int fd = ::open(nativePath, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    thread_local std::unique_ptr<char[]> buffer(new char[kReadBytes]);
    // OpenSSL's SHA-256 uses the processor's SHA instructions where it has
    // them: several times the speed of QCryptographicHash, whose rate bounded
    // the whole search on large same-size files. One context per thread,
    // started afresh for every file.
    thread_local const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> hash(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const EVP_MD *md = sha256Algorithm();
    bool ok = hash && md && EVP_DigestInit_ex2(hash.get(), md, nullptr) == 1;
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
        ok = EVP_DigestUpdate(hash.get(), buffer.get(), size_t(got)) == 1;
        fed += got;
    }
    closeFileHandle(fd);
    Sha256 digest{};
    unsigned int length = 0;
    if (!ok || EVP_DigestFinal_ex(hash.get(), digest.data(), &length) != 1 || length != digest.size())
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
