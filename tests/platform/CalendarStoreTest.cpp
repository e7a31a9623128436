/*
 * Checks when a calendar store creates its backend, and what the store answers before and after
 * that. The tests hand the store a maker function that counts its calls in a FakeService and saves
 * the store's callbacks there, so that answer() lets a test decide when the access question is
 * settled. The backend reads its state from that same FakeService by reference, which therefore
 * has to outlive the store. The last test covers a separate decision: whether the desktop uses the
 * service, judged by bus names and a configuration folder.
 */
#include "platform/calendar/CalendarStore.h"
#include "platform/calendar/CalendarBackend.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::CalendarAccess;
using platform::CalendarBackend;

// A backend that answers on access when the test says so, as the service's
// registry answers some time after it was asked.
struct FakeService
{
    int made = 0;
    bool answered = false;
    bool watching = false;
    bool grants = true;
    // Completions of the access requests made before answer(), run in the order they came.
    std::vector<std::function<void()>> waiting;
    // Filled in when the maker runs. answer() calls into it, so a test gets a backend made first.
    CalendarBackend::Notes notes;

    // The flag is set before the note goes out, so a listener that reads access() from it already
    // sees the outcome. The list is emptied before its callbacks run: one that asks again does not
    // change the list being walked, and a second answer() repeats none.
    void answer()
    {
        answered = true;
        notes.accessChanged();
        for (auto &done : std::exchange(waiting, {}))
            done();
    }
};

class FakeBackend final : public CalendarBackend
{
public:
    explicit FakeBackend(FakeService &service)
        : m_service(service)
    {
    }
    CalendarAccess access() const override
    {
        // This comes before grants, which is true from the start but has no effect until the
        // service has answered.
        if (!m_service.answered)
            return CalendarAccess::undetermined;
        return m_service.grants ? CalendarAccess::full : CalendarAccess::denied;
    }
    void requestAccess(std::function<void()> done) override
    {
        if (m_service.answered)
            done();
        else
            m_service.waiting.push_back(std::move(done));
    }
    // Answers before it returns, with one ten-minute event at the start of the range, and does not
    // look at access. A count of 0 in the tests is therefore the store's doing.
    void fetchEvents(const QDateTime &from, const QDateTime &,
                     std::function<void(const QList<platform::CalendarEvent> &)> done) override
    {
        done({{QStringLiteral("id"), QStringLiteral("Stand-up"), from, from.addSecs(600), false, false}});
    }
    void setWatching(bool on) override { m_service.watching = on; }

private:
    FakeService &m_service;
};

// The maker keeps a reference to the service, not a copy, so the test sees its changes. Nothing
// here deletes the backend; it passes to the caller.
platform::CalendarBackendMaker makerFor(FakeService &service)
{
    return [&service](const CalendarBackend::Notes &notes) -> CalendarBackend * {
        ++service.made;
        service.notes = notes;
        return new FakeBackend(service);
    };
}

int eventsFetched(platform::CalendarStore &store)
{
    // Starts at -1 so that a callback that never ran differs from an empty list, which gives 0.
    // The count is read right after the call, so the answer has to come before fetchEvents
    // returns.
    int count = -1;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    store.fetchEvents(now, now.addSecs(3600),
                      [&count](const QList<platform::CalendarEvent> &events) { count = int(events.size()); });
    return count;
}

} // namespace

// A desktop that does not run the calendar service does not get it started,
// nor this program its client libraries, until the user asks for the
// calendars; then they are read and watched as on a desktop that runs it.
TEST(CalendarStore, TheServiceIsStartedOnlyWhenAskedForUnlessTheDesktopUsesIt)
{
    FakeService unused;
    const auto store = platform::makeServiceCalendarStore(makerFor(unused), false);
    int accessNotes = 0;
    QObject::connect(store.get(), &platform::CalendarStore::accessChanged, [&accessNotes] { ++accessNotes; });
    store->setWatching(true);
    EXPECT_EQ(store->access(), CalendarAccess::undetermined);
    EXPECT_EQ(eventsFetched(*store), 0);
    EXPECT_EQ(unused.made, 0);

    bool done = false;
    store->requestAccess([&done] { done = true; });
    EXPECT_EQ(unused.made, 1);
    EXPECT_TRUE(unused.watching); // the watch asked for before is kept
    EXPECT_FALSE(done);           // until the service answers
    unused.answer();
    EXPECT_TRUE(done);
    EXPECT_EQ(accessNotes, 1);
    EXPECT_EQ(store->access(), CalendarAccess::full);
    EXPECT_EQ(eventsFetched(*store), 1);
    // A request after the answer uses the backend already there, so the count of makers run stays
    // at 1.
    store->requestAccess([] {});
    EXPECT_EQ(unused.made, 1);

    FakeService running;
    // With true the backend is made along with the store, before anything is requested.
    const auto inUse = platform::makeServiceCalendarStore(makerFor(running), true);
    EXPECT_EQ(running.made, 1);
    running.answer();
    EXPECT_EQ(inUse->access(), CalendarAccess::full);
    EXPECT_EQ(eventsFetched(*inUse), 1);
}

// Without the service's module there is nothing to read, and asking says so.
TEST(CalendarStore, WithoutItsModuleAccessIsDeniedOnceAsked)
{
    int made = 0;
    const auto store = platform::makeServiceCalendarStore(
        [&made](const CalendarBackend::Notes &) -> CalendarBackend * {
            ++made;
            return nullptr;
        },
        false);
    bool done = false;
    store->requestAccess([&done] { done = true; });
    // Checked without waiting: with no backend to ask, the completion runs within requestAccess
    // itself.
    EXPECT_TRUE(done);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(store->access(), CalendarAccess::denied);
    EXPECT_EQ(eventsFetched(*store), 0);
}

TEST(CalendarStore, TheDesktopUsesTheServiceWhenItRunsOrTheHomeKeepsItsSources)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString none = config.filePath(QStringLiteral("none"));
    const QString kept = config.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(kept + QStringLiteral("/evolution/sources")));
    const QStringList others{QStringLiteral("org.freedesktop.Notifications"), QStringLiteral(":1.42")};
    const QStringList withRegistry = others + QStringList{QStringLiteral("org.gnome.evolution.dataserver.Sources5")};
    struct Case
    {
        QStringList names;
        QString configHome;
        bool inUse;
    };
    // Either sign is enough: the third row has only the registry's bus name, the fourth only the
    // evolution/sources folder. The folder "none" is never created.
    const Case cases[] = {
        {others, none, false},
        {{}, QString(), false},
        {withRegistry, none, true},
        {others, kept, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::calendarServiceInUse(c.names, c.configHome), c.inUse)
            << c.names.join(' ').toStdString() << " " << c.configHome.toStdString();
}
