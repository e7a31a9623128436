#pragma once

#include "platform/sensors/MachineFacts.h"

#include <QString>
#include <optional>

namespace platform {

// What the machine's battery reports (see BatteryFacts).
using BatteryInfo = BatteryFacts;

// Facts about the machine. Here the battery is read from the kernel's power
// supplies (/sys/class/power_supply: the first of type "Battery" that powers
// the system). Safe to call from any thread. Tests install their own.
class MachineInfo
{
public:
    virtual ~MachineInfo() = default;
    // Absent on a machine without a battery.
    virtual std::optional<BatteryInfo> readBattery() const;

    // The battery under a power-supply folder laid out as the kernel's.
    static std::optional<BatteryInfo> readBatteryAt(const QString &supplies);

    static const MachineInfo &shared();
    // Takes no ownership; nullptr returns to the host's.
    static void install(const MachineInfo *info);
};

} // namespace platform
