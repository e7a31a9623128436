// SHA-256 and Ed25519 (OpenSSL's libcrypto), built as the module "vesk_crypto"
// that the digests and the bundle signatures load on first use: libcrypto is
// not loaded at start.
#include <QtGlobal>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// The algorithm is looked up once: an implicit look-up at every start of a
// digest takes a lock in OpenSSL, shared by all threads.
const EVP_MD *sha256Algorithm()
{
    static EVP_MD *md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md;
}

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

} // namespace

// A SHA-256 digest fed in pieces: made, started (again for every message),
// fed, finished into 32 bytes, freed. The calls but free answer 1 on success.
extern "C" Q_DECL_EXPORT void *vesk_crypto_sha256_new()
{
    return EVP_MD_CTX_new();
}

extern "C" Q_DECL_EXPORT int vesk_crypto_sha256_start(void *digest)
{
    const EVP_MD *md = sha256Algorithm();
    return md && EVP_DigestInit_ex2(static_cast<EVP_MD_CTX *>(digest), md, nullptr) == 1 ? 1 : 0;
}

extern "C" Q_DECL_EXPORT int vesk_crypto_sha256_feed(void *digest, const void *bytes, size_t size)
{
    return EVP_DigestUpdate(static_cast<EVP_MD_CTX *>(digest), bytes, size) == 1 ? 1 : 0;
}

extern "C" Q_DECL_EXPORT int vesk_crypto_sha256_finish(void *digest, unsigned char *out32)
{
    unsigned int length = 0;
    return EVP_DigestFinal_ex(static_cast<EVP_MD_CTX *>(digest), out32, &length) == 1 && length == 32 ? 1 : 0;
}

extern "C" Q_DECL_EXPORT void vesk_crypto_sha256_free(void *digest)
{
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX *>(digest));
}

// Whether `signature` is the Ed25519 signature of `message` by the 32-byte
// public key `key`: 1 when it is.
extern "C" Q_DECL_EXPORT int vesk_crypto_ed25519_verify(const unsigned char *key, const unsigned char *signature,
                                                        size_t signatureSize, const unsigned char *message,
                                                        size_t messageSize)
{
    Key publicKey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, 32), EVP_PKEY_free);
    Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!publicKey || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1)
        return 0;
    return EVP_DigestVerify(context.get(), signature, signatureSize, message, messageSize) == 1 ? 1 : 0;
}

// Signs `message` with the Ed25519 private key in PEM text: the 64-byte
// signature and the key's 32-byte public half. 1 on success; 0 for another
// kind of key, a key that cannot be read, or a failure to sign.
extern "C" Q_DECL_EXPORT int vesk_crypto_ed25519_sign(const char *pem, size_t pemSize, const unsigned char *message,
                                                      size_t messageSize, unsigned char *signature64,
                                                      unsigned char *publicKey32)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem, int(pemSize)), BIO_free);
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return 0;
    size_t publicLength = 32;
    if (EVP_PKEY_get_raw_public_key(key.get(), publicKey32, &publicLength) != 1 || publicLength != 32)
        return 0;
    Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t signatureLength = 64;
    return context && EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
                   && EVP_DigestSign(context.get(), signature64, &signatureLength, message, messageSize) == 1
                   && signatureLength == 64
               ? 1
               : 0;
}
