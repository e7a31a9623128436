/*
 * Supplies wall time and monotonic counts through one replaceable global clock. Callers go through
 * shared(), which reads an atomic pointer on each call and falls back to a static system clock
 * when it is null. The manual variant guards its two values with a mutex, so one thread can move
 * time while others read it.
 */
#include "foundation/Clock.h"

#include <QElapsedTimer>
#include <atomic>
#include <chrono>

namespace {
std::atomic<Clock *> installed{nullptr};
} // namespace

QDateTime Clock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

namespace {

const QElapsedTimer &monotonicTimer()
{
    // Started on first use, so monotonicMs() counts from the first reading, not from boot.
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

} // namespace

qint64 Clock::monotonicMs() const
{
    return monotonicTimer().elapsed();
}

qint64 Clock::monotonicNs() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Clock &Clock::shared()
{
    static Clock system;
    Clock *c = installed.load();
    return c ? *c : system;
}

void Clock::install(Clock *clock)
{
    installed.store(clock);
}

ManualClock::ManualClock(const QDateTime &start)
    : m_now(start)
{
}

QDateTime ManualClock::now() const
{
    QMutexLocker lock(&m_mutex);
    return m_now;
}

qint64 ManualClock::monotonicMs() const
{
    QMutexLocker lock(&m_mutex);
    return m_monotonic;
}

qint64 ManualClock::monotonicNs() const
{
    QMutexLocker lock(&m_mutex);
    return m_monotonic * 1'000'000;
}

void ManualClock::advance(qint64 ms)
{
    QMutexLocker lock(&m_mutex);
    // Both counts move together here, whereas setNow() shifts wall time alone.
    m_now = m_now.addMSecs(ms);
    m_monotonic += ms;
}

void ManualClock::setNow(const QDateTime &when)
{
    QMutexLocker lock(&m_mutex);
    m_now = when;
}
