#pragma once

#include <QString>

namespace platform {

// The running program's own name (its executable's file name).
QString processName();

// The folder that the environment variable `variable` names, cleaned, but only
// in the test program (process name "VeskTests"); empty otherwise, so the
// product never takes its home, system folders or tools from outside. The
// variable is read on every call: tests set it per case.
QString testFolderOverride(const char *variable);

// The raw value of the environment variable `variable` (an address, a
// number), under the same rule: only in the test program, empty otherwise.
QString testValueOverride(const char *variable);

// The bundle identifier of the application bundle this program runs from;
// empty when it runs from no bundle or the bundle names none.
QString ownBundleIdentifier();

} // namespace platform
