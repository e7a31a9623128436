#pragma once

#include <QString>
#include <optional>

namespace platform {

// What the static signature check says about the code at a path.
struct CodeSignatureInfo
{
    bool valid = false;          // the static validity check passes
    bool appleAnchored = false;  // the "anchor apple" requirement is met
    std::optional<QString> team; // team identifier of the signing information

    friend bool operator==(const CodeSignatureInfo &, const CodeSignatureInfo &) = default;
};

// The signature of the bundle at `path`. This system has no code-signing
// service, so no signature can be read: both flags false and no team, as for
// code that cannot be opened. Tests give bundles a result through
// setCodeSignatureForTests.
CodeSignatureInfo inspect(const QString &path);

// Test support: the result that inspect reports for `path`; none forgets it.
void setCodeSignatureForTests(const QString &path, const std::optional<CodeSignatureInfo> &info);

// The signing team identifier of the code at `path` (an application bundle):
// the team given by setTeamIdentifierForTests, else inspect's team.
std::optional<QString> teamIdentifier(const QString &path);

// Test support: the team that teamIdentifier reports for `path` (empty: none).
void setTeamIdentifierForTests(const QString &path, const QString &team);

} // namespace platform

namespace platform {

// Bundle signatures of this system: "Contents/_CodeSignature/signature.json"
// lists every item of the bundle (path, mode, SHA-256 or link target) under an
// Ed25519 signature made with the signer's key, which it carries. A bundle's
// requirement is that key's fingerprint (SHA-256 of the raw public key, as
// lower-case hexadecimal).

// The requirement of the bundle at `path`: the fingerprint of the key whose
// signature over the list holds; nothing for an unsigned bundle.
std::optional<QString> designatedRequirement(const QString &path);

// Whether the bundle at `path` is signed with the key `requirement` names and
// holds exactly what its list says: nothing missing, changed or extra.
bool satisfiesRequirement(const QString &path, const QString &requirement);

// Writes the signature list of the bundle at `path` with the Ed25519 private
// key in PEM form; false when the key or the bundle cannot be read. The
// packaging signs with it; the release key never lies in the repository.
bool signBundle(const QString &path, const QByteArray &privateKeyPem);

} // namespace platform
