#pragma once

#include <QString>

namespace platform {

// The running system's version as major.minor.patch ("12.0.0" for Debian 12).
QString systemVersion();

// The macOS version that rules offered to this Mac (an update's minimum
// system) compare with, as major.minor.patch. This host runs no macOS, so it
// answers the lowest system the product supports, "14.0.0".
QString macSystemVersion();

} // namespace platform
