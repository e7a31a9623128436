#pragma once

#include <QtGlobal>

namespace platform {

// The machine's physical memory in bytes, as the system reports it; 0 when it
// cannot be read.
quint64 physicalMemoryBytes();

} // namespace platform
