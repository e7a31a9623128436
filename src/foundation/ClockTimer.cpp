/*
 * Waits for a deadline on a chosen clock, using a QTimer merely as a wake-up call. Each wake leads
 * to check(), which either sleeps again for the rest or stops and emits.
 */
#include "foundation/ClockTimer.h"

#include "foundation/BootClock.h"
#include "foundation/Clock.h"

namespace {
// The longest a boot-time wait sleeps between looks at the clock.
constexpr qint64 kBootWakeMs = 60 * 1000;
} // namespace

ClockTimer::ClockTimer(QObject *parent)
    : ClockTimer(Basis::monotonic, parent)
{
}

ClockTimer::ClockTimer(Basis basis, QObject *parent)
    : QObject(parent)
    , m_basis(basis)
{
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, &ClockTimer::check);
}

qint64 ClockTimer::reading() const
{
    return m_basis == Basis::boot ? BootClock::shared().nowMs() : Clock::shared().monotonicMs();
}

void ClockTimer::wakeIn(qint64 ms)
{
    // A boot-time wait of 150000 ms therefore sleeps 60000, 60000 and 30000 ms when the machine
    // stays awake.
    if (m_basis == Basis::boot)
        ms = qMin(ms, kBootWakeMs);
    m_wake.start(int(qMax<qint64>(0, ms)));
}

void ClockTimer::start(int ms)
{
    m_deadline = reading() + ms;
    m_active = true;
    wakeIn(ms);
}

void ClockTimer::stop()
{
    m_active = false;
    m_wake.stop();
}

qint64 ClockTimer::remainingMs() const
{
    return m_active ? qMax<qint64>(0, m_deadline - reading()) : 0;
}

void ClockTimer::check()
{
    if (!m_active)
        return;
    const qint64 left = m_deadline - reading();
    if (left > 0) {
        wakeIn(left);
        return;
    }
    // Stopping before the signal lets a slot call start() again without its new wait being
    // cancelled.
    stop();
    emit timeout();
}

#include "moc_ClockTimer.cpp"
