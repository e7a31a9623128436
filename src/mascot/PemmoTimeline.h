#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <unordered_map>

class ManualClock;

// The mascot's own timetable on the shared clock's monotonic count: steps
// due at a given moment run in the order of their deadlines. One timer wakes
// the timetable at its earliest deadline and nothing else wakes it, so an
// idle mascot costs nothing between its deadlines. Tests move a ManualClock
// through the timetable with advance().
class PemmoTimeline : public QObject
{
    Q_OBJECT
public:
    using Id = quint64;

    explicit PemmoTimeline(QObject *parent = nullptr);

    static qint64 nowMs();
    // Runs `fire` once the clock reaches `deadlineMs`.
    Id at(qint64 deadlineMs, std::function<void()> fire);
    Id after(double seconds, std::function<void()> fire);
    // Forgets a step that has not run yet; nothing for one that ran.
    void cancel(Id id);
    bool isEmpty() const { return m_steps.empty(); }
    // The earliest deadline, or -1 when nothing is due.
    qint64 nextDeadline() const;

    // Runs every step whose deadline has come, including those that the
    // steps themselves add for the same moment.
    void fireDue();
    // Moves `clock` forward by `ms`, stopping at each deadline on the way
    // and running what is due there.
    void advance(ManualClock &clock, qint64 ms);

private:
    void rearm();

    using Key = std::pair<qint64, Id>;
    std::map<Key, std::function<void()>> m_steps;
    std::unordered_map<Id, qint64> m_deadlines;
    Id m_nextId = 1;
    QTimer m_wake;
    bool m_firing = false;
};
