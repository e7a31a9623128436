#include "platform/calendar/CalendarStore.h"

namespace platform {

namespace {

// No calendar service: access is never granted and there is nothing to read.
class NoCalendarStore final : public CalendarStore
{
public:
    Access access() const override { return Access::denied; }
    void requestAccess(std::function<void()> done) override
    {
        if (done)
            done();
    }
    bool openPrivacySettings() override { return false; }
    void fetchEvents(const QDateTime &, const QDateTime &,
                     std::function<void(const QList<CalendarEvent> &)> done) override
    {
        done({});
    }
    void setWatching(bool) override {}
};

} // namespace

std::unique_ptr<CalendarStore> makeUnavailableCalendarStore()
{
    return std::make_unique<NoCalendarStore>();
}

} // namespace platform
