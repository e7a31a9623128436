#pragma once

#include <QObject>
#include <QTimer>

// A single-shot wait measured on the shared Clock. A QTimer wakes it up; it
// fires only once the clock has reached the deadline, so tests that install a
// ManualClock move time and call check() instead of sleeping.
//
// By default the wait is measured on the Clock's monotonic count. A timer on
// boot time (BootClock) counts the machine's sleep too; as the waking QTimer
// does not, it wakes at least once a minute to notice a deadline passed
// during a sleep.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    enum class Basis { monotonic, boot };

    explicit ClockTimer(QObject *parent = nullptr);
    explicit ClockTimer(Basis basis, QObject *parent = nullptr);

    Basis basis() const { return m_basis; }

    // Fires once `ms` from now; a running wait is replaced.
    void start(int ms);
    void stop();
    bool isActive() const { return m_active; }
    // Milliseconds left on the clock (0 when due or stopped).
    qint64 remainingMs() const;

    // Fires when the deadline has passed, else waits again for the rest.
    void check();

signals:
    void timeout();

private:
    qint64 reading() const;
    void wakeIn(qint64 ms);

    Basis m_basis = Basis::monotonic;
    QTimer m_wake;
    qint64 m_deadline = 0;
    bool m_active = false;
};
