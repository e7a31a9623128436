#include "foundation/PowerManager.h"

#include "foundation/DirectoryIOBudget.h"
#include "platform/power/PowerSource.h"

PowerManager::PowerManager(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(30'000);
    connect(&m_timer, &QTimer::timeout, this, &PowerManager::refresh);
}

PowerManager &PowerManager::shared()
{
    static PowerManager *manager = new PowerManager;
    return *manager;
}

void PowerManager::start()
{
    if (!m_started) {
        m_started = true;
        m_timer.start();
    }
    refresh();
}

PowerLevel PowerManager::resolve(const platform::PowerState &state)
{
    if (state.lowPowerMode.value_or(false))
        return PowerLevel::minimal;
    if (state.onBattery.value_or(false))
        return PowerLevel::economical;
    return PowerLevel::normal;
}

void PowerManager::refresh()
{
    platform::PowerState state = platform::PowerSource::system().read();
    if (!state.onBattery && m_hasHint)
        state.onBattery = m_onBatteryHint;
    using Thermal = platform::PowerState::Thermal;
    const Thermal thermal = state.thermal.value_or(Thermal::nominal);
    apply(resolve(state), thermal == Thermal::serious || thermal == Thermal::critical);
}

void PowerManager::setOnBattery(bool onBattery)
{
    if (m_hasHint && m_onBatteryHint == onBattery)
        return;
    m_hasHint = true;
    m_onBatteryHint = onBattery;
    refresh();
}

void PowerManager::apply(PowerLevel level, bool hot)
{
    if (level == m_level && hot == m_hot)
        return;
    const bool levelChangedNow = level != m_level;
    m_level = level;
    m_hot = hot;
    DirectoryIOBudget::shared().update(level, hot);
    if (levelChangedNow)
        emit levelChanged();
}
