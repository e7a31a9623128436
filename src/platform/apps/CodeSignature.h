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
