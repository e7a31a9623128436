#pragma once

#include "foundation/ClockTimer.h"

#include <QDateTime>
#include <QObject>

class NotchController;
class Notifier;

// The one focus session: a pomodoro or a countdown of some minutes. It keeps
// when the session started and ends for the views, waits for the end on boot
// time (a sleep of the machine counts), and then ends it with the "complete"
// sound, a peek in the notch and a notification. A new start replaces the
// running session, which then never finishes; a stop is silent. Main thread.
class FocusTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString kind READ kindName NOTIFY kindChanged)
    Q_PROPERTY(QDateTime started READ started NOTIFY startedChanged)
    Q_PROPERTY(QDateTime end READ end NOTIFY endChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY endChanged)

public:
    enum class Kind { pomodoro, countdown };

    static FocusTimer &shared();

    FocusTimer(NotchController &notch, Notifier &notifier, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString kindName() const;
    // Invalid while idle.
    QDateTime started() const { return m_started; }
    QDateTime end() const { return m_end; }
    // A session runs exactly while its end is set, even once that has passed.
    bool isRunning() const { return m_end.isValid(); }
    // "Pomodoro" or "Timer" for the current kind.
    Q_INVOKABLE QString label() const;

    void start(int minutes, Kind kind);
    // `kind` is "pomodoro" or "countdown".
    Q_INVOKABLE void start(int minutes, const QString &kind);
    Q_INVOKABLE void stop();
    // The end of the running session; the wait calls it.
    void finish();

    // The wait for the end, for tests that move a ManualClock.
    ClockTimer &wait() { return m_wait; }

signals:
    void kindChanged();
    void startedChanged();
    void endChanged();

private:
    void setKind(Kind kind);
    void setStarted(const QDateTime &value);
    void setEnd(const QDateTime &value);

    NotchController &m_notch;
    Notifier &m_notifier;
    Kind m_kind = Kind::countdown;
    QDateTime m_started;
    QDateTime m_end;
    ClockTimer m_wait{ClockTimer::Basis::boot};
};
