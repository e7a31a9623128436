#pragma once

#include <QDateTime>
#include <QMutex>
#include <QTimeZone>

// The one clock that everything timed reads: wall time and a monotonic count.
// Tests install a ManualClock and move time instead of sleeping.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;
    virtual qint64 monotonicMs() const;
    // A monotonic count in nanoseconds (from an origin of its own), for
    // timing one call to the system.
    virtual qint64 monotonicNs() const;

    static Clock &shared();
    // Takes no ownership; pass nullptr to return to the system clock.
    static void install(Clock *clock);
};

class ManualClock : public Clock
{
public:
    explicit ManualClock(const QDateTime &start = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC));
    QDateTime now() const override;
    qint64 monotonicMs() const override;
    qint64 monotonicNs() const override;
    void advance(qint64 ms);
    void setNow(const QDateTime &when);

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
    qint64 m_monotonic = 0;
};
