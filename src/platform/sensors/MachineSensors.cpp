/*
 * Hands callers the installed sensors or, when none are set, one LinuxMachineSensors that is built
 * on the first call to reach it and then reused.
 */
#include "platform/sensors/MachineSensors.h"

#include "platform/sensors/LinuxMachineSensors.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<const MachineSensors *> installed{nullptr};
}

const MachineSensors &MachineSensors::shared()
{
    if (const MachineSensors *sensors = installed.load())
        return *sensors;
    static const LinuxMachineSensors host;
    return host;
}

void MachineSensors::install(const MachineSensors *sensors)
{
    installed.store(sensors);
}

} // namespace platform
