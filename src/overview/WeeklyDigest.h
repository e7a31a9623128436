#pragma once

#include "foundation/ClockTimer.h"

#include <QDateTime>
#include <QObject>
#include <optional>

class Notifier;

// The weekly digest: a check at start and then every hour of real time (the
// machine's sleep counts) posts a notification summing up the week when one
// is due, and a click on it opens the weekly report page. Switched by the
// "weeklyDigest" setting; the time of the last digest is kept under
// "weeklyDigestLast". Main thread.
class WeeklyDigest : public QObject
{
    Q_OBJECT
public:
    static constexpr int intervalMs = 3600 * 1000;

    // Posts through `notifier` (the shared one when none).
    explicit WeeklyDigest(Notifier *notifier = nullptr, QObject *parent = nullptr);
    static WeeklyDigest &shared();

    // Checks now and then every hour; a second start begins the count again.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    // The hourly wait (tests move the clock and call its check()).
    ClockTimer &timer() { return m_timer; }

    // One check: when the digest is on and due, stamps the time and posts.
    void tick();

    // Never posted: due on a Monday from 09:00. Posted before: not within
    // 6 × 24 hours of the last one, and otherwise at any time but a Monday
    // before 09:00. Days and hours in the local calendar.
    static bool isDue(const QDateTime &now, const std::optional<QDateTime> &last);

private:
    Notifier *m_notifier;
    ClockTimer m_timer{ClockTimer::Basis::boot};
};
