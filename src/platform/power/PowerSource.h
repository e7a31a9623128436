#pragma once

#include <QString>
#include <optional>

namespace platform {

// What the machine says about its power: whether it runs on battery, whether
// the system's low-power mode is on, and how hot it runs. Each part is empty
// when the host cannot tell.
struct PowerState
{
    enum class Thermal { nominal, fair, serious, critical };

    std::optional<bool> onBattery;
    std::optional<bool> lowPowerMode;
    std::optional<Thermal> thermal;

    bool operator==(const PowerState &other) const = default;
};

class PowerSource
{
public:
    virtual ~PowerSource() = default;
    virtual PowerState read() const = 0;

    // The host's power source; tests put a fake in its place (null restores).
    static const PowerSource &system();
    static void setForTesting(const PowerSource *source);
};

// Reads the power supplies the kernel lists under /sys/class/power_supply
// (each a folder with "type" and "online" or "status"). On battery means a
// battery is present and no mains or USB supply is online. The kernel gives no
// low-power mode or thermal state of the kind the product asks for: both stay empty.
class SysfsPowerSource : public PowerSource
{
public:
    explicit SysfsPowerSource(QString root = QStringLiteral("/sys/class/power_supply"));
    PowerState read() const override;

private:
    QString m_root;
};

// The host's power as the system's daemons and the kernel tell it: on battery
// from UPower's `OnBattery` over the system bus (the kernel's power supplies
// when the daemon is absent), the low-power mode from power-profiles-daemon
// ("power-saver"), the thermal state from the kernel's thermal zones against
// their trip points. Blocking reads: call it off the GUI thread. Tests pass a
// private bus and fixture folders.
class HostPowerSource : public PowerSource
{
public:
    struct Places
    {
        QString busAddress; // empty: the system bus
        QString supplies = QStringLiteral("/sys/class/power_supply");
        QString thermal = QStringLiteral("/sys/class/thermal");
    };

    HostPowerSource();
    explicit HostPowerSource(Places places);
    PowerState read() const override;

private:
    Places m_places;
};

} // namespace platform
