#include "platform/calendar/CalendarStore.h"

namespace platform {

// Built without the desktop's calendar service.
std::unique_ptr<CalendarStore> makeCalendarStore()
{
    return makeUnavailableCalendarStore();
}

} // namespace platform
