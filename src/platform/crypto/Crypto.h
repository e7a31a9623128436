#pragma once

#include <QByteArray>
#include <array>
#include <cstddef>
#include <optional>

namespace platform::crypto {

// SHA-256 and Ed25519 from the module "vesk_crypto", loaded on first use.
// Without the module every call fails (a digest is then none, a signature
// never holds). Any thread.

// A SHA-256 digest fed in pieces; one object may digest many messages, each
// begun with start().
class Sha256
{
public:
    using Digest = std::array<unsigned char, 32>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    bool start();
    bool feed(const void *bytes, size_t size);
    std::optional<Digest> finish();

private:
    void *m_digest = nullptr;
};

// Whether `signature` is the Ed25519 signature of `message` by the 32-byte
// public key `publicKey`.
bool ed25519Holds(const QByteArray &publicKey, const QByteArray &signature, const QByteArray &message);

// The Ed25519 signature of `message` by the private key in PEM text, and the
// key's public half; none for another kind of key or one that cannot be read.
struct Ed25519Signature
{
    QByteArray signature; // 64 bytes
    QByteArray publicKey; // 32 bytes
};
std::optional<Ed25519Signature> ed25519Sign(const QByteArray &privateKeyPem, const QByteArray &message);

} // namespace platform::crypto
