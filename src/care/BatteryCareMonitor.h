#pragma once

#include "foundation/ClockTimer.h"
#include "platform/sensors/MachineInfo.h"

#include <QDateTime>
#include <QObject>
#include <optional>

class Notifier;

// Reminds the user to unplug a battery kept at full charge on external power
// for "batteryCareFullHours" hours (while "batteryCareReminders" is on): one
// reminder for each stretch at full. Unplugging, or a charge below 100 %,
// ends the stretch and arms the reminder again. Looks at the battery every
// 5 minutes, times the power level's factor (1, 2, 3), on the shared clock.
// Each reminder posted counts in the care log ("batteryReminders"). Main
// thread; the battery is read on a worker.
class BatteryCareMonitor : public QObject
{
    Q_OBJECT
public:
    // `notifier` must outlive the monitor; the shared one by default.
    explicit BatteryCareMonitor(Notifier *notifier = nullptr, QObject *parent = nullptr);
    static BatteryCareMonitor &shared();

    // (Re)starts the regular look at the battery, beginning now with a read
    // on a worker; on a machine without a battery that first look is the last.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive() || m_reading; }

    // Takes one reading, at the shared clock's now.
    void observe(const std::optional<platform::BatteryInfo> &battery);

    // Since when the battery sits full on external power; none otherwise.
    std::optional<QDateTime> fullSince() const { return m_fullSince; }
    bool remindedThisStretch() const { return m_reminded; }

    static bool isFullOnExternalPower(const platform::BatteryInfo &battery);
    // Milliseconds between looks at the current power level.
    static int intervalMs();

signals:
    void reminderPosted();

private:
    void look();
    void remind();

    Notifier *m_notifier;
    ClockTimer m_timer;
    bool m_reading = false;
    std::optional<QDateTime> m_fullSince;
    bool m_reminded = false;
};
