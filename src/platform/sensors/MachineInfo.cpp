/*
 * Passes battery reads to MachineFacts and gives callers one shared object: the installed one,
 * which must outlive its use since only its address is kept, or else a host object built once.
 */
#include "platform/sensors/MachineInfo.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<const MachineInfo *> installed{nullptr};
} // namespace

std::optional<BatteryInfo> MachineInfo::readBatteryAt(const QString &supplies)
{
    return MachineFacts::batteryAt(supplies);
}

std::optional<BatteryInfo> MachineInfo::readBattery() const
{
    return readBatteryAt(QStringLiteral("/sys/class/power_supply"));
}

const MachineInfo &MachineInfo::shared()
{
    static const MachineInfo host;
    const MachineInfo *override = installed.load();
    return override ? *override : host;
}

void MachineInfo::install(const MachineInfo *info)
{
    installed.store(info);
}

} // namespace platform
