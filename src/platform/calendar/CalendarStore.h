#pragma once

#include "platform/calendar/CalendarTypes.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

namespace platform {

// The user's calendars: whether this program may read them, the occurrences
// in a time range across all of them, and a note when they change. Answers
// come on the main thread.
class CalendarStore : public QObject
{
    Q_OBJECT
public:
    using Access = CalendarAccess;

    using QObject::QObject;

    virtual Access access() const = 0;
    // Asks for access once; `done` runs when it was answered.
    virtual void requestAccess(std::function<void()> done) = 0;
    // Opens the system's calendar privacy settings; false when the desktop
    // has none to open.
    virtual bool openPrivacySettings() = 0;
    // The occurrences overlapping `from` to `to` in every calendar.
    virtual void fetchEvents(const QDateTime &from, const QDateTime &to,
                             std::function<void(const QList<CalendarEvent> &)> done) = 0;
    // While watching, `changed` follows every change of the calendars.
    virtual void setWatching(bool on) = 0;

signals:
    void changed();
    // The answer on access changed (the calendar service came or went).
    void accessChanged();
};

// The desktop's calendar service (Evolution Data Server). The test program
// never reads the user's calendars: it gets the unavailable store.
std::unique_ptr<CalendarStore> makeCalendarStore();
// A store that never grants access.
std::unique_ptr<CalendarStore> makeUnavailableCalendarStore();

} // namespace platform
