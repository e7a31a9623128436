#pragma once

#include "platform/calendar/CalendarTypes.h"

#include <QList>
#include <functional>

namespace platform {

// The reader of the desktop's calendar service behind the calendar store. It
// lives in the module "vesk_eds" with the service's client libraries, so the
// program starts without them; the store (a QObject of the program) owns it
// and turns its notes into signals. A plain class, as no meta-object of the
// program is reachable from the module. Main thread; every answer and note
// comes on the main thread.
class CalendarBackend
{
public:
    // How the backend tells its owner what changed; given at creation.
    struct Notes
    {
        // The calendars changed (only while watching).
        std::function<void()> changed;
        // The answer on access changed (the calendar service came or went).
        std::function<void()> accessChanged;
    };

    virtual ~CalendarBackend() = default;

    virtual CalendarAccess access() const = 0;
    // Asks for access once; `done` runs when it was answered.
    virtual void requestAccess(std::function<void()> done) = 0;
    // The occurrences overlapping `from` to `to` in every calendar.
    virtual void fetchEvents(const QDateTime &from, const QDateTime &to,
                             std::function<void(const QList<CalendarEvent> &)> done) = 0;
    // While watching, `Notes::changed` follows every change of the calendars.
    virtual void setWatching(bool on) = 0;
};

// The module's factory: a new backend that starts connecting to the service at
// once; the caller owns it.
using MakeCalendarBackend = CalendarBackend *(*)(const CalendarBackend::Notes &notes);
inline constexpr char calendarBackendModule[] = "vesk_eds";
inline constexpr char calendarBackendFactory[] = "vesk_eds_calendar_backend";

} // namespace platform
