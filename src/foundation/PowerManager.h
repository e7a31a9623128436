#pragma once

#include "foundation/ClockTimer.h"
#include "foundation/PowerLevel.h"
#include "platform/power/PowerSource.h"

#include <QObject>

// Watches the machine's power source and thermal state, resolves the power
// level the application works at, and hands level and heat to the directory
// I/O budget whenever either changes. Lives on the main thread.
//
// Level under the "powerPreference" setting:
// - auto: `minimal` in low-power mode or at critical heat; `economical` on
//   battery or at serious heat; `normal` otherwise (also whenever the host
//   cannot tell);
// - saver: never `normal` (`minimal` where auto gives it, else `economical`);
// - full: `normal` unless the machine runs hot, then as the heat says.
class PowerManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int level READ levelValue NOTIFY levelChanged)
    Q_PROPERTY(bool hot READ hot NOTIFY levelChanged)
public:
    enum class Preference { automatic, saver, full };

    static PowerManager &shared();

    PowerLevel level() const { return m_level; }
    // Serious or critical heat.
    bool hot() const { return m_hot; }
    // The last power state read (with the on-battery hint in it).
    const platform::PowerState &context() const { return m_context; }

    // Starts watching, once: the host sends no notifications here, so the
    // power source is read again every 30 s on the shared clock; a change of
    // the preference re-resolves at once. Refreshes now.
    void start();
    // Reads the power source off the GUI thread; the reading then goes to
    // apply(). Reads asked for while one runs are folded into one more.
    void refresh();
    // A hint from whoever samples the battery: when it differs from the
    // context's on-battery flag, stores it and re-resolves.
    void setOnBattery(bool onBattery);
    // Takes a reading as the new context and re-resolves.
    void apply(const platform::PowerState &state);

    static Preference preference();
    static PowerLevel resolve(const platform::PowerState &state, Preference preference);
    static PowerLevel resolve(const platform::PowerState &state) { return resolve(state, preference()); }
    static bool isHot(const platform::PowerState &state);

signals:
    // Once for each change of the level or of the heat.
    void levelChanged();

private:
    explicit PowerManager(QObject *parent = nullptr);
    int levelValue() const { return int(m_level); }
    void reresolve();
    void readDone(const platform::PowerState &state);

    ClockTimer m_timer;
    bool m_started = false;
    bool m_reading = false;
    bool m_readAgain = false;
    platform::PowerState m_context;
    PowerLevel m_level = PowerLevel::normal;
    bool m_hot = false;
};
