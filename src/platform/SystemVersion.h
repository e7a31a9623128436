#pragma once

#include <QString>

namespace platform {

// The running system's version as major.minor.patch ("12.0.0" for Debian 12).
QString systemVersion();

} // namespace platform
