#pragma once

#include <QObject>
#include <QTimer>

// A single-shot wait measured on the shared Clock. A QTimer wakes it up; it
// fires only once the monotonic clock has reached the deadline, so tests that
// install a ManualClock move time and call check() instead of sleeping.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit ClockTimer(QObject *parent = nullptr);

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
    QTimer m_wake;
    qint64 m_deadline = 0;
    bool m_active = false;
};
