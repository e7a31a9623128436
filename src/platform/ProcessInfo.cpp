/*
 * Reads the program's name from the variable glibc sets at startup.
 */
#include "platform/ProcessInfo.h"

#include <errno.h>

namespace platform {

QString processName()
{
    return QString::fromLocal8Bit(program_invocation_short_name);
}

} // namespace platform
