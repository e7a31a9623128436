#pragma once

#include <QString>

namespace platform {

// The running program's own name (its executable's file name).
QString processName();

// The bundle identifier of the application bundle this program runs from;
// empty when it runs from no bundle or the bundle names none.
QString ownBundleIdentifier();

} // namespace platform
