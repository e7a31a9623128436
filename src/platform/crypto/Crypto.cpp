/*
 * Forwards SHA-256 and Ed25519 calls to function pointers resolved by name from a loadable module.
 * The first use of either fills one process-wide table, and callers test the pointers they need
 * before going through them. A digest object holds an opaque handle that the module makes and
 * releases; start, feed and finish pass it along. The module's int results count as success only
 * when they equal 1.
 */
#include "platform/crypto/Crypto.h"

#include "platform/loader/LoadableModule.h"

namespace platform::crypto {

namespace {

constexpr const char *kModule = "vesk_crypto";

// The module's functions, looked up once.
struct Functions
{
    void *(*make)() = nullptr;
    int (*start)(void *) = nullptr;
    int (*feed)(void *, const void *, size_t) = nullptr;
    int (*finish)(void *, unsigned char *) = nullptr;
    void (*release)(void *) = nullptr;
    int (*verify)(const unsigned char *, const unsigned char *, size_t, const unsigned char *, size_t) = nullptr;
    int (*sign)(const char *, size_t, const unsigned char *, size_t, unsigned char *, unsigned char *) = nullptr;

    // The five digest functions are usable only as a set: a handle made without a release function
    // could not be freed.
    bool hasDigest() const { return make && start && feed && finish && release; }
};

const Functions &functions()
{
    // Initialised once even when threads race here; a pointer left null stays null for the life of
    // the process.
    static const Functions found = [] {
        Functions f;
        f.make = moduleFunction<decltype(f.make)>(kModule, "vesk_crypto_sha256_new");
        f.start = moduleFunction<decltype(f.start)>(kModule, "vesk_crypto_sha256_start");
        f.feed = moduleFunction<decltype(f.feed)>(kModule, "vesk_crypto_sha256_feed");
        f.finish = moduleFunction<decltype(f.finish)>(kModule, "vesk_crypto_sha256_finish");
        f.release = moduleFunction<decltype(f.release)>(kModule, "vesk_crypto_sha256_free");
        f.verify = moduleFunction<decltype(f.verify)>(kModule, "vesk_crypto_ed25519_verify");
        f.sign = moduleFunction<decltype(f.sign)>(kModule, "vesk_crypto_ed25519_sign");
        return f;
    }();
    return found;
}

const unsigned char *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

} // namespace

Sha256::Sha256()
{
    // m_digest stays null when a digest function is absent or make() fails, and the other methods
    // then report failure.
    if (functions().hasDigest())
        m_digest = functions().make();
}

Sha256::~Sha256()
{
    // A non-null handle implies hasDigest() held, so release is set too.
    if (m_digest)
        functions().release(m_digest);
}

bool Sha256::start()
{
    return m_digest && functions().start(m_digest) == 1;
}

bool Sha256::feed(const void *bytes, size_t size)
{
    return m_digest && functions().feed(m_digest, bytes, size) == 1;
}

std::optional<Sha256::Digest> Sha256::finish()
{
    Digest digest{};
    if (!m_digest || functions().finish(m_digest, digest.data()) != 1)
        return std::nullopt;
    return digest;
}

bool ed25519Holds(const QByteArray &publicKey, const QByteArray &signature, const QByteArray &message)
{
    const Functions &f = functions();
    // The module reads exactly 32 key bytes through a bare pointer, so a 31-byte key must be
    // stopped here.
    return f.verify && publicKey.size() == 32
           && f.verify(bytesOf(publicKey), bytesOf(signature), size_t(signature.size()), bytesOf(message),
                       size_t(message.size()))
                  == 1;
}

std::optional<Ed25519Signature> ed25519Sign(const QByteArray &privateKeyPem, const QByteArray &message)
{
    const Functions &f = functions();
    if (!f.sign)
        return std::nullopt;
    // Sized beforehand because the module writes 64 and 32 bytes straight into these buffers.
    Ed25519Signature out{QByteArray(64, '\0'), QByteArray(32, '\0')};
    if (f.sign(privateKeyPem.constData(), size_t(privateKeyPem.size()), bytesOf(message), size_t(message.size()),
               reinterpret_cast<unsigned char *>(out.signature.data()),
               reinterpret_cast<unsigned char *>(out.publicKey.data()))
        != 1)
        return std::nullopt;
    return out;
}

} // namespace platform::crypto
