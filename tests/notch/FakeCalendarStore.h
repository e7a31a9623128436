/*
 * A calendar store held in memory: the test fills in the events and the access state, and the
 * counters show how often the code under test asked. Callbacks run before the call returns, so no
 * waiting is needed.
 */
#pragma once

#include "platform/calendar/CalendarStore.h"

// Calendars the test fills; `changed` stands for the calendar service's note.
class FakeCalendarStore : public platform::CalendarStore
{
public:
    Access access() const override { return granted; }
    void requestAccess(std::function<void()> done) override
    {
        ++requests;
        granted = grantOnRequest ? Access::full : Access::denied;
        done();
    }
    bool openPrivacySettings() override { return false; }
    void fetchEvents(const QDateTime &from, const QDateTime &to,
                     std::function<void(const QList<platform::CalendarEvent> &)> done) override
    {
        ++fetches;
        QList<platform::CalendarEvent> inRange;
        for (const platform::CalendarEvent &event : events) {
            // Events that merely touch the range are left out: one that ends exactly at `from` is
            // not returned, one that runs across it is.
            if (event.end > from && event.start < to)
                inRange.append(event);
        }
        done(inRange);
    }
    void setWatching(bool on) override
    {
        watching = on;
        // Adds 1 for on and 0 for off, so only switching on is counted.
        watchCalls += on;
    }

    Access granted = Access::full;
    bool grantOnRequest = true;
    QList<platform::CalendarEvent> events;
    int fetches = 0;
    int requests = 0;
    int watchCalls = 0;
    bool watching = false;
};

inline platform::CalendarEvent event(const QString &id, const QString &title, const QDateTime &start,
                                     const QDateTime &end)
{
    return {id, title, start, end, false, false};
}
