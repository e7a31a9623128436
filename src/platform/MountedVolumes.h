#pragma once

#include <QStringList>

namespace platform {

// The mount points of the mounted file systems, in mount order ("/" first).
QStringList mountedVolumes();

// The current user's numeric id.
uint currentUserId();

} // namespace platform
