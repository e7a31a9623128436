#pragma once

#include "foundation/ClockTimer.h"
#include "foundation/Setting.h"
#include "platform/calendar/CalendarStore.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <memory>
#include <optional>

class NotchController;

// The next calendar meeting for the notch, read from the user's calendars
// while "agendaEnabled" is on and access was granted. It wakes ten minutes
// before the meeting, at its start and at its end, at least every fifteen
// minutes, and re-reads whenever the calendars change; a meeting that begins
// is peeked once. Nothing is stored. Main thread.
class Agenda : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool authorized READ authorized NOTIFY authorizedChanged)
    Q_PROPERTY(QVariant next READ nextVariant NOTIFY nextChanged)
    Q_PROPERTY(bool soon READ soon NOTIFY soonChanged)
    // "agendaEnabled", followed as it changes.
    Q_PROPERTY(bool enabled READ enabledNow NOTIFY enabledChanged)

public:
    struct Meeting
    {
        QString id; // the event's identifier and its start in seconds ("ABC1700000000.0")
        QString title;
        QDateTime start;
        QDateTime end;
        friend bool operator==(const Meeting &, const Meeting &) = default;
    };

    // The agenda line's switch, on while unset.
    static inline const Setting<bool> agendaEnabled{"agendaEnabled", true};

    static Agenda &shared();

    Agenda(std::unique_ptr<platform::CalendarStore> store, NotchController &notch, QObject *parent = nullptr);
    ~Agenda() override;

    static bool isEnabled() { return agendaEnabled.get(); }
    bool enabledNow() const { return isEnabled(); }
    bool authorized() const { return m_authorized; }
    const std::optional<Meeting> &next() const { return m_next; }
    QVariant nextVariant() const;
    bool soon() const { return m_soon; }
    bool observing() const { return m_observing; }
    // When the agenda wakes next; invalid while no wake-up is pending.
    QDateTime wakeAt() const { return m_wake.isActive() ? m_wakeAt : QDateTime(); }

    // Refreshes `authorized`; while enabled and authorized, begins watching
    // the calendars (once) and reads them.
    Q_INVOKABLE void start();
    // Ends the watching and the wake-up and clears the meeting.
    Q_INVOKABLE void stop();
    // Asks for calendar access (or opens the privacy settings where the
    // desktop has them), then starts when access was granted.
    Q_INVOKABLE void requestAccess();
    // Reads the calendars from 12 hours ago to 24 hours ahead.
    void fetchUpcoming();

    // The first meeting that is neither all-day nor declined and has not
    // ended by `now`, by start.
    static std::optional<Meeting> pickNext(const QList<platform::CalendarEvent> &events, const QDateTime &now);
    // The id of an occurrence: identifier, then its start in seconds since 1970.
    static QString meetingId(const QString &identifier, const QDateTime &start);

    // The wake-up, for tests that move a ManualClock.
    ClockTimer &wake() { return m_wake; }

signals:
    void authorizedChanged();
    void nextChanged();
    void soonChanged();
    void enabledChanged();

private:
    void refreshAuthorized();
    void received(const QList<platform::CalendarEvent> &events, const QDateTime &now);
    void schedule(const QDateTime &now);
    void announce(const Meeting &meeting);
    void setNext(const std::optional<Meeting> &meeting);
    void setSoon(bool value);

    std::unique_ptr<platform::CalendarStore> m_store;
    NotchController &m_notch;
    bool m_authorized = false;
    std::optional<Meeting> m_next;
    bool m_soon = false;
    bool m_observing = false;
    bool m_started = false;
    quint64 m_generation = 0;
    std::optional<QString> m_announcedID;
    // On boot time: a sleep of the machine counts towards the wake-up.
    ClockTimer m_wake{ClockTimer::Basis::boot};
    QDateTime m_wakeAt;
};
