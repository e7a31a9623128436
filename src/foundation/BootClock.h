#pragma once

#include <QMutex>

// Boot time: a count of milliseconds that keeps running while the machine
// sleeps (CLOCK_BOOTTIME), for checks meant to happen every so often in real
// time, such as once an hour. It stands beside Clock, whose monotonic count
// stops during sleep; ClockTimer waits on either. Tests install a
// ManualBootClock and move it together with their ManualClock.
class BootClock
{
public:
    virtual ~BootClock() = default;
    virtual qint64 nowMs() const;

    static const BootClock &shared();
    // Takes no ownership; nullptr returns to the system's count.
    static void install(const BootClock *clock);
};

class ManualBootClock : public BootClock
{
public:
    qint64 nowMs() const override;
    void advance(qint64 ms);

private:
    mutable QMutex m_mutex;
    qint64 m_ms = 0;
};
