#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

// One occurrence of an event, as the calendars hold it.
struct CalendarEvent
{
    QString identifier; // empty when the calendar gives none
    QString title;      // may be empty
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    // The user is an attendee and declined.
    bool declined = false;
};

// Whether this program may read the user's calendars.
enum class CalendarAccess { undetermined, denied, full };

} // namespace platform
