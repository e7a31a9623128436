#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

// When the application bundle at `bundlePath` was last used. This system
// keeps no metadata index; the nearest record is the last access time of the
// bundle's main executable (Contents/MacOS/<executableName>), which starting
// the program updates. It is read only where the file system records access
// times (not mounted noatime); otherwise, and without an executable, none.
std::optional<QDateTime> spotlightLastUsedDate(const QString &bundlePath, const std::optional<QString> &executableName);

// The same record for a program file (a real path): its last access time,
// where the file system keeps one; none otherwise.
std::optional<QDateTime> programLastUsedDate(const QString &program);

} // namespace platform
