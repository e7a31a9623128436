#pragma once

#include "platform/sensors/MachineSensors.h"

#include <QString>
#include <optional>

namespace platform {

// The battery as the UPower daemon reports it over D-Bus: the first device of
// type battery that powers the machine (a mouse's battery does not), its
// percentage, whether it charges, the estimated time to empty, and the
// daemon's own on-battery flag. Blocking calls: use it off the GUI thread.
class UPowerBattery
{
public:
    struct Reading
    {
        BatteryReading battery;
        std::optional<qint64> secondsLeft; // on battery, when estimated
        std::optional<bool> onBattery;     // the daemon's own flag, when it gives one
    };

    // The system bus, or a bus at `address` (tests run a private one).
    explicit UPowerBattery(QString address = QString());
    ~UPowerBattery();
    UPowerBattery(const UPowerBattery &) = delete;
    UPowerBattery &operator=(const UPowerBattery &) = delete;

    // None when the daemon is not on the bus (the caller falls back on the
    // kernel's files); a reading without a level when there is no battery.
    std::optional<Reading> read() const;

private:
    QString m_address;
    QString m_connection;
};

} // namespace platform
