#pragma once

#include <QtGlobal>

namespace platform {

// What this process has used: processor time in milliseconds (user and
// system together) and its resident memory in bytes, from /proc/self/stat
// and /proc/self/statm. Zero where the host cannot tell.
struct SelfUsage
{
    qint64 cpuMs = 0;
    qint64 residentBytes = 0;

    static SelfUsage read();
};

} // namespace platform
