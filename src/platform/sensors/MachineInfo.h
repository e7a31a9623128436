#pragma once

#include <QString>
#include <optional>

namespace platform {

// What the machine's battery reports.
struct BatteryInfo
{
    // Full charge as a share of the design capacity, in percent; absent when
    // the battery does not report both figures.
    std::optional<int> maxCapacityPercent;
    // Charge cycles so far (the kernel's cycle_count; 0 when not reported),
    // and the cycles the battery is rated for (0: the battery does not say).
    int cycles = 0;
    int designCycles = 0;
};

// Facts about the machine. Here the battery is read from the kernel's power
// supplies (/sys/class/power_supply: the first of type "Battery", its
// charge_full ÷ charge_full_design, or energy_full ÷ energy_full_design).
// Tests install their own.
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
