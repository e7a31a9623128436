#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

// When the item at `path` was last used, from the system's file metadata
// index. This system keeps no such index: the date is always unknown (none).
std::optional<QDateTime> spotlightLastUsedDate(const QString &path);

} // namespace platform
