#pragma once

#include <QString>

namespace platform {

// The running program's own name (its executable's file name).
QString processName();

} // namespace platform
