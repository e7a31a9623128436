#include "foundation/ClockTimer.h"

#include "foundation/Clock.h"

ClockTimer::ClockTimer(QObject *parent)
    : QObject(parent)
{
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, &ClockTimer::check);
}

void ClockTimer::start(int ms)
{
    m_deadline = Clock::shared().monotonicMs() + ms;
    m_active = true;
    m_wake.start(ms);
}

void ClockTimer::stop()
{
    m_active = false;
    m_wake.stop();
}

qint64 ClockTimer::remainingMs() const
{
    return m_active ? qMax<qint64>(0, m_deadline - Clock::shared().monotonicMs()) : 0;
}

void ClockTimer::check()
{
    if (!m_active)
        return;
    const qint64 left = m_deadline - Clock::shared().monotonicMs();
    if (left > 0) {
        m_wake.start(int(left));
        return;
    }
    stop();
    emit timeout();
}
