/*
 * Keeps one current power state and derives the level and heat flag from it. Timer ticks and
 * start() lead to refresh(), which reads on a pool thread and returns through readDone() to
 * apply(); battery hints and preference changes skip the read. All routes end in reresolve(), the
 * one place where the level changes and is announced.
 */
#include "foundation/PowerManager.h"

#include "foundation/DirectoryIOBudget.h"
#include "foundation/PowerSettings.h"

#include <QThreadPool>

namespace {
constexpr int kRefreshMs = 30'000;
} // namespace

PowerManager::PowerManager(QObject *parent)
    : QObject(parent)
    , m_timer(this)
{
    connect(&m_timer, &ClockTimer::timeout, this, [this] {
        m_timer.start(kRefreshMs);
        refresh();
    });
}

PowerManager &PowerManager::shared()
{
    // Never deleted, so the `this` captured by a pool task in refresh() stays valid however late
    // the read ends.
    static PowerManager *manager = new PowerManager;
    return *manager;
}

void PowerManager::start()
{
    // Guards against a second preference subscription; a repeated start() still refreshes.
    if (!m_started) {
        m_started = true;
        m_timer.start(kRefreshMs);
        PowerSettings::powerPreference.onChanged(this, [this] { reresolve(); });
    }
    refresh();
}

PowerManager::Preference PowerManager::preference()
{
    const QString raw = PowerSettings::powerPreference.get();
    if (raw == QLatin1String("saver"))
        return Preference::saver;
    if (raw == QLatin1String("full"))
        return Preference::full;
    // An unrecognised stored value also counts as automatic.
    return Preference::automatic;
}

bool PowerManager::isHot(const platform::PowerState &state)
{
    using Thermal = platform::PowerState::Thermal;
    const Thermal thermal = state.thermal.value_or(Thermal::nominal);
    return thermal == Thermal::serious || thermal == Thermal::critical;
}

PowerLevel PowerManager::resolve(const platform::PowerState &state, Preference preference)
{
    using Thermal = platform::PowerState::Thermal;
    const Thermal thermal = state.thermal.value_or(Thermal::nominal);
    const PowerLevel byHeat = thermal == Thermal::critical  ? PowerLevel::minimal
                              : thermal == Thermal::serious ? PowerLevel::economical
                                                            : PowerLevel::normal;
    if (preference == Preference::full)
        return byHeat;
    PowerLevel level = byHeat;
    // Low-power mode gives minimal whatever the heat. Battery only raises the level: at critical
    // heat it is already minimal, and the comparison keeps battery from lowering it to economical.
    if (state.lowPowerMode.value_or(false))
        level = PowerLevel::minimal;
    else if (state.onBattery.value_or(false) && level < PowerLevel::economical)
        level = PowerLevel::economical;
    if (preference == Preference::saver && level == PowerLevel::normal)
        level = PowerLevel::economical;
    return level;
}

void PowerManager::refresh()
{
    // Three calls during one read set the same flag and cause a single further read. Both flags
    // are touched only on this object's thread, so they need no lock.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    QThreadPool::globalInstance()->start([this] {
        const platform::PowerState state = platform::PowerSource::system().read();
        // Queued, so the context and level change on this object's thread, not on the pool's.
        QMetaObject::invokeMethod(
            this, [this, state] { readDone(state); }, Qt::QueuedConnection);
    });
}

void PowerManager::readDone(const platform::PowerState &state)
{
    // Cleared before apply(), so a refresh() made by a levelChanged listener starts a read instead
    // of only being noted.
    m_reading = false;
    apply(state);
    if (m_readAgain) {
        m_readAgain = false;
        refresh();
    }
}

void PowerManager::setOnBattery(bool onBattery)
{
    if (m_context.onBattery == onBattery)
        return;
    m_context.onBattery = onBattery;
    reresolve();
}

void PowerManager::apply(const platform::PowerState &state)
{
    platform::PowerState next = state;
    // A host that cannot tell keeps the hint it was given.
    if (!next.onBattery)
        next.onBattery = m_context.onBattery;
    m_context = next;
    reresolve();
}

void PowerManager::reresolve()
{
    const PowerLevel level = resolve(m_context);
    const bool hot = isHot(m_context);
    // Heat is compared too, because it can change alone: on battery, going from nominal to serious
    // heat leaves the level economical but turns `hot` on.
    if (level == m_level && hot == m_hot)
        return;
    m_level = level;
    m_hot = hot;
    // The members and the budget are updated before the signal, so listeners find both already
    // current.
    DirectoryIOBudget::shared().update(level, hot);
    emit levelChanged();
}

#include "moc_PowerManager.cpp"
