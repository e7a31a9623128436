#pragma once

#include <QString>
#include <optional>

namespace platform {

// The signing team identifier of the code at `path` (an application bundle).
// This system has no code-signing service: every bundle reads as unsigned
// (none). Tests may give bundles a team through setTeamIdentifierForTests.
std::optional<QString> teamIdentifier(const QString &path);

// Test support: the team that teamIdentifier reports for `path` (empty: none).
void setTeamIdentifierForTests(const QString &path, const QString &team);

} // namespace platform
