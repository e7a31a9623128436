#pragma once

#include "foundation/PowerLevel.h"

#include <QObject>
#include <QTimer>

namespace platform {
struct PowerState;
}

// Watches the machine's power source and thermal state, resolves the power
// level the application works at, and hands level and heat to the directory
// I/O budget whenever either changes. Lives on the main thread.
//
// Level: `normal` on external power or whenever the host cannot tell;
// `economical` on battery; `minimal` when the system's low-power mode is on.
class PowerManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int level READ levelValue NOTIFY levelChanged)
public:
    static PowerManager &shared();

    PowerLevel level() const { return m_level; }
    bool hot() const { return m_hot; }

    // Starts watching, once (the host sends no notifications here, so the
    // power source is looked at again every 30 s), and refreshes now.
    void start();
    // Reads the power source, resolves the level and, when the level or the
    // heat changed, updates the I/O budget and announces the change.
    void refresh();
    // A hint from whoever samples the battery: re-resolves when it differs.
    void setOnBattery(bool onBattery);

    static PowerLevel resolve(const platform::PowerState &state);

signals:
    void levelChanged();

private:
    explicit PowerManager(QObject *parent = nullptr);
    int levelValue() const { return int(m_level); }
    void apply(PowerLevel level, bool hot);

    QTimer m_timer;
    bool m_started = false;
    bool m_onBatteryHint = false;
    bool m_hasHint = false;
    PowerLevel m_level = PowerLevel::normal;
    bool m_hot = false;
};
