#pragma once

#include "platform/calendar/CalendarTypes.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

class CalendarStore;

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

// How the store makes its backend; null when the service cannot be read (its
// module is missing).
using CalendarBackendMaker = std::function<CalendarBackend *(const CalendarBackend::Notes &notes)>;

// The store over the backend `make` gives. The backend, and with it the
// service's client libraries and the service itself, comes at once when
// `inUse`; otherwise at the first request for access, and until then access
// is undetermined and nothing is read.
std::unique_ptr<CalendarStore> makeServiceCalendarStore(CalendarBackendMaker make, bool inUse);

// Whether the session or the home already uses the desktop's calendar
// service: its source registry holds a name on the session bus (one of
// `busNames`), or `configHome` keeps the registry's sources (the folder
// "evolution/sources" the registry writes at its first start for a home).
bool calendarServiceInUse(const QStringList &busNames, const QString &configHome);

} // namespace platform
