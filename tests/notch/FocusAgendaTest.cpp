/*
 * Runs the focus timer and the agenda against clocks that move only when a test moves them. The
 * fixture installs the clocks and a resume source for the whole process, then starts a notch on
 * fake windows; the timer and the agenda put their messages on that notch as peeks. Because real
 * time does not pass for them, a test moves the clocks and then calls `check()` on the pending
 * wait, or emits `resumed()` to imitate waking. One separate test goes through a private
 * notification bus instead of the fixture's unreachable one.
 */
#include "FakeCalendarStore.h"
#include "foundation/BootClock.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Notifier.h"
#include "notch/Agenda.h"
#include "notch/FocusTimer.h"
#include "notch/NotchController.h"
#include "platform/desktop/NotificationCenter.h"
#include "platform/desktop/SystemSound.h"
#include "platform/session/SessionResume.h"
#include "support/FakeNotchSurface.h"
#include "support/PrivateNotificationBus.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The starting time of the fixture's clock: the agenda's expected wake-ups are worked out from
// 09:40.
const QDateTime kMorning(QDate(2026, 3, 2), QTime(9, 40), Qt::UTC);

// A time on the same day as `kMorning`, in UTC, so results do not depend on the machine's time
// zone.
QDateTime at(int hour, int minute)
{
    return QDateTime(kMorning.date(), QTime(hour, minute), Qt::UTC);
}

// A started notch on fake windows (so peeks stay), a clock and a boot clock
// the test moves, the desktop's "back from sleep" it sends and a notifier
// without a service.
class NotchFixture : public ::testing::Test
{
protected:
    // The clocks are in place before the notch starts, and before the timer or agenda of a derived
    // fixture is built, since a base class is constructed first.
    NotchFixture()
    {
        Clock::install(&clock);
        BootClock::install(&boot);
        platform::SessionResume::setForTesting(&resume);
        windows->screenList = {ScreenInfo{QRectF(0, 0, 1280, 800), QRectF(0, 25, 1280, 775)}};
        notch.start();
    }
    // Runs while the members still exist, so the process-wide pointers are taken back before the
    // clocks and the resume source are destroyed. A derived fixture's timer or agenda is already
    // gone by then.
    ~NotchFixture() override
    {
        platform::SessionResume::setForTesting(nullptr);
        BootClock::install(nullptr);
        Clock::install(nullptr);
    }

    // Time passes while the machine is awake.
    void pass(qint64 ms)
    {
        clock.advance(ms);
        boot.advance(ms);
    }
    // The machine sleeps for `ms`: wall time and boot time move on, the
    // monotonic count stands still.
    void sleep(qint64 ms)
    {
        clock.setNow(clock.now().addMSecs(ms));
        boot.advance(ms);
    }

    // The peek's title and detail, or empty texts while none shows.
    std::pair<QString, QString> peek() const
    {
        // Reads the message the notch holds at this moment; it stays until replaced or set to
        // nothing, which is why tests clear it before expecting silence.
        const std::optional<Toast> message = notch.state()->message();
        return message ? message->shownTexts() : std::pair<QString, QString>{};
    }

    TempHome home;
    ManualClock clock{kMorning};
    ManualBootClock boot;
    platform::SessionResume resume;
    // Declared before `notch`, whose initializer uses it. The raw pointer is kept so the
    // constructor can set the screens.
    FakeNotchWindows *windows = new FakeNotchWindows;
    FileShelf shelf;
    NotchController notch{windows, new FakePointer, shelf};
    platform::NotificationCenter center{QStringLiteral("unix:path=/nonexistent/bus")};
    Notifier notifier{center, false};
};

class FocusTimerTest : public NotchFixture
{
protected:
    // Moves both clocks, then asks the pending wait whether it is due. The check is skipped once
    // the session has ended or been stopped, as no wait is active then.
    void advance(qint64 ms)
    {
        pass(ms);
        if (timer.wait().isActive())
            timer.wait().check();
    }

    FocusTimer timer{notch, notifier};
};

TEST_F(FocusTimerTest, APomodoroRunsTwentyFiveMinutesAndARestartOrStopEndsTheOldOneSilently)
{
    EXPECT_EQ(timer.label(), QStringLiteral("Timer"));
    timer.start(25, FocusTimer::Kind::pomodoro);
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.kind(), FocusTimer::Kind::pomodoro);
    // 25 minutes times 60 seconds.
    EXPECT_EQ(timer.started().secsTo(timer.end()), 1500);

    // A second start replaces the first: only the second ends.
    QSignalSpy posted(&notifier, &Notifier::posted);
    advance(10 * 60'000);
    timer.start(5, FocusTimer::Kind::countdown);
    // At 10 minutes the 5-minute countdown replaced the pomodoro. This moves to 25 minutes and 1
    // ms, past the end of both, yet one notification is posted.
    advance(15 * 60'000 + 1);
    EXPECT_EQ(posted.size(), 1) << "the first session's end never comes";
    EXPECT_EQ(peek().first, QStringLiteral("Timer done"));

    // A stop is silent: no sound, peek or notification; the kind stays.
    notch.state()->setMessage(std::nullopt);
    // The count runs on for the whole process, so it is compared with its earlier value and not
    // with zero.
    const int sounds = platform::systemSoundCount();
    timer.start(25, FocusTimer::Kind::pomodoro);
    timer.stop();
    // Five minutes beyond where the stopped session would have ended.
    advance(30 * 60'000);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.kind(), FocusTimer::Kind::pomodoro);
    EXPECT_EQ(platform::systemSoundCount(), sounds);
    EXPECT_EQ(posted.size(), 1);
    EXPECT_FALSE(notch.state()->message().has_value());
}

TEST_F(FocusTimerTest, TheEndSaysWhichKindEndedInEachLanguage)
{
    struct Case
    {
        const char *language;
        FocusTimer::Kind kind;
        const char *title;
        const char *detail;
    };
    // The kind picks the wording, not the length: the sessions below last 3 minutes and the
    // pomodoro still gets its break text.
    const Case cases[] = {
        {"en", FocusTimer::Kind::countdown, "Timer done", "Time\u2019s up"},
        {"zh", FocusTimer::Kind::countdown, "倒计时 结束", "时间到了"},
        {"en", FocusTimer::Kind::pomodoro, "Pomodoro done", "Focus session done — take a 5-minute break"},
    };
    for (const Case &c : cases) {
        // The language is switched while the timer exists, so the text has to be chosen at the end
        // of a session and not when the timer is built.
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        const int sounds = platform::systemSoundCount();
        timer.start(3, c.kind);
        advance(3 * 60'000);
        EXPECT_EQ(peek(), std::pair(QString::fromUtf8(c.title), QString::fromUtf8(c.detail))) << c.title;
        EXPECT_EQ(platform::systemSoundCount(), sounds + 1);
        EXPECT_EQ(platform::lastSystemSound(), QStringLiteral("complete"));
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
}

// Zero minutes still passes through the running state: `start()` returns with the session on, and
// the event loop ends it.
TEST_F(FocusTimerTest, NoMinutesEndsOnTheNextTurn)
{
    timer.start(0, FocusTimer::Kind::countdown);
    EXPECT_TRUE(timer.isRunning());
    QCoreApplication::processEvents();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(peek().first, QStringLiteral("Timer done"));
}

TEST_F(FocusTimerTest, ASessionThatRanOutDuringASleepEndsOnWaking)
{
    timer.start(25, FocusTimer::Kind::pomodoro);
    advance(5 * 60'000);
    // The lid is closed for half an hour: on waking the session is over,
    // not 20 more minutes away at "0:00".
    sleep(30 * 60'000);
    // No `check()` here: the signal alone has to make the timer look at the time. 20 minutes were
    // left and 30 have passed.
    emit resume.resumed();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(peek().first, QStringLiteral("Pomodoro done"));
}

// The whole way to the desktop's notification service.
TEST(FocusTimerNotification, APomodoroEndsWithAPeekAndANotification)
{
    PrivateNotificationBus bus;
    // Without a bus the test is skipped, not failed, since there would be nothing to receive the
    // notification.
    if (!bus.isUp())
        GTEST_SKIP() << bus.error().toStdString();
    TempHome home;
    ManualClock clock{kMorning};
    ManualBootClock boot;
    Clock::install(&clock);
    BootClock::install(&boot);
    // Declared after the clocks and before the notch, so on leaving it runs once the notch is gone
    // and while the clocks still exist, even if an assertion returns early.
    const auto realClocks = qScopeGuard([] {
        BootClock::install(nullptr);
        Clock::install(nullptr);
    });
    auto *windows = new FakeNotchWindows;
    windows->screenList = {ScreenInfo{QRectF(0, 0, 1280, 800), QRectF(0, 25, 1280, 775)}};
    FileShelf shelf;
    NotchController notch{windows, new FakePointer, shelf};
    notch.start();
    // Started, the notch also started the shared music reader on the real
    // players; a later test's fake players would never be read.
    const auto stopNotch = qScopeGuard([&] { notch.stop(); });
    platform::NotificationCenter center(bus.address());
    // Enabled here, where the fixture passes false, so the notification really goes out.
    Notifier notifier(center, true);
    FocusTimer timer{notch, notifier};
    QSignalSpy posted(&notifier, &Notifier::posted);

    timer.start(25, FocusTimer::Kind::pomodoro);
    // One millisecond short of the end: a check at this point must leave the session running, and
    // the next millisecond must finish it.
    clock.advance(25 * 60'000 - 1);
    boot.advance(25 * 60'000 - 1);
    timer.wait().check();
    EXPECT_TRUE(timer.isRunning());
    clock.advance(1);
    boot.advance(1);
    timer.wait().check();
    EXPECT_FALSE(timer.isRunning());
    ASSERT_TRUE(notch.state()->message().has_value());
    EXPECT_EQ(notch.state()->message()->title, QStringLiteral("Pomodoro done"));
    // The answer from the service arrives through the event loop, so the spy waits up to five
    // seconds. The assertion also keeps `first()` below from reading an empty list.
    ASSERT_TRUE(posted.wait(5000));
    EXPECT_NE(posted.first().first().toUInt(), 0u);
    EXPECT_TRUE(bus.callLog().contains(QStringLiteral("Pomodoro done"))) << bus.callLog().toStdString();
}

class AgendaTest : public NotchFixture
{
protected:
    // Removing the key brings back the default, which has to be on for `start()` to do anything in
    // these tests.
    AgendaTest()
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Defaults::shared().remove(QStringLiteral("agendaEnabled"));
    }

    // Moves the clock to `when` and lets a due wake-up run.
    void moveTo(const QDateTime &when)
    {
        pass(clock.now().msecsTo(when));
        if (agenda.wake().isActive())
            agenda.wake().check();
    }

    // The agenda takes ownership through the `unique_ptr`; the raw pointer remains for tests to
    // change the events and read the counters, and is good only while the agenda lives. It must be
    // declared first, because the agenda's initializer uses it.
    FakeCalendarStore *store = new FakeCalendarStore;
    Agenda agenda{std::unique_ptr<platform::CalendarStore>(store), notch};
};

TEST_F(AgendaTest, WakesBeforeAtTheStartAndAtTheEndOfTheNextMeeting)
{
    store->events = {event("A", "Standup", at(10, 0), at(10, 20)), event("B", "Review", at(10, 30), at(11, 0))};
    agenda.start();
    ASSERT_TRUE(agenda.next().has_value());
    EXPECT_EQ(agenda.next()->title, QStringLiteral("Standup"));
    EXPECT_FALSE(agenda.soon());
    // 09:50 is ten minutes before the start, 09:55 is fifteen minutes after now.
    EXPECT_EQ(agenda.wakeAt(), at(9, 50)) << "the earlier of 09:50 and 09:55";

    moveTo(at(9, 50));
    EXPECT_TRUE(agenda.soon());
    // Fifteen minutes on would be 10:05, so the start of the meeting comes first.
    EXPECT_EQ(agenda.wakeAt(), at(10, 0));
    // Coming close only sets `soon()`; the peek waits for the start.
    EXPECT_FALSE(notch.state()->message().has_value());

    moveTo(at(10, 0));
    EXPECT_FALSE(agenda.soon());
    EXPECT_EQ(peek().first, QStringLiteral("Starting: Standup"));

    // Fetched again during the meeting: the same one, no second peek.
    notch.state()->setMessage(std::nullopt);
    clock.advance(15 * 60'000);
    agenda.fetchUpcoming();
    EXPECT_EQ(agenda.next()->title, QStringLiteral("Standup"));
    EXPECT_FALSE(notch.state()->message().has_value());

    moveTo(at(10, 20));
    ASSERT_TRUE(agenda.next().has_value());
    EXPECT_EQ(agenda.next()->title, QStringLiteral("Review"));
    // At 10:20 the next meeting is exactly ten minutes away, so it counts as soon the moment it is
    // picked.
    EXPECT_TRUE(agenda.soon());
}

TEST_F(AgendaTest, PicksMeetingsThatCountAndAnnouncesARunningOneAtOnce)
{
    platform::CalendarEvent allDay = event("D", "Holiday", at(0, 0), at(0, 0).addDays(1));
    allDay.allDay = true;
    platform::CalendarEvent declined = event("N", "Skipped", at(9, 45), at(9, 50));
    declined.declined = true;
    // The workshop began ten minutes before the clock's 09:40 and is still going, so it is picked
    // and announced by `start()` itself. The other two also cover this moment but do not count.
    store->events = {allDay, declined, event("R", "Workshop", at(9, 30), at(11, 0))};
    agenda.start();
    ASSERT_TRUE(agenda.next().has_value());
    EXPECT_EQ(agenda.next()->title, QStringLiteral("Workshop"));
    EXPECT_EQ(peek().first, QStringLiteral("Starting: Workshop"));
    // The id is the identifier followed by the start in seconds.
    EXPECT_EQ(agenda.next()->id, QStringLiteral("R") + QString::number(at(9, 30).toSecsSinceEpoch()) + ".0");

    struct Case
    {
        const char *name;
        platform::CalendarEvent event;
        std::optional<QString> title;
    };
    const Case cases[] = {
        {"all-day", allDay, std::nullopt},
        {"declined", declined, std::nullopt},
        {"empty title", event("E", "", at(11, 0), at(11, 30)), QStringLiteral("Untitled")},
        {"ended", event("O", "Over", at(8, 0), at(9, 0)), std::nullopt},
    };
    for (const Case &c : cases) {
        // `pickNext()` is given the time, so each event can be judged alone, without a store or a
        // running agenda.
        const std::optional<Agenda::Meeting> next = Agenda::pickNext({c.event}, kMorning);
        EXPECT_EQ(next ? std::optional(next->title) : std::nullopt, c.title) << c.name;
    }
    // With an empty identifier the id is the start time alone.
    EXPECT_EQ(Agenda::meetingId(QString(), QDateTime::fromSecsSinceEpoch(1'700'000'000)),
              QStringLiteral("1700000000.0"));
}

TEST_F(AgendaTest, AMeetingThatBeganDuringASleepIsAnnouncedOnWaking)
{
    store->events = {event("A", "Standup", at(10, 0), at(10, 20))};
    agenda.start();
    EXPECT_EQ(agenda.wakeAt(), at(9, 50));
    // Asleep from 09:40 to 10:05: the wake-up fell in the sleep and comes on waking.
    sleep(kMorning.msecsTo(at(10, 5)));
    emit resume.resumed();
    EXPECT_EQ(peek().first, QStringLiteral("Starting: Standup"));
    // The meeting's end and the fifteen-minute limit from 10:05 fall on the same time.
    EXPECT_EQ(agenda.wakeAt(), at(10, 20));
}

// A calendar's title may hold line breaks; the agenda line and the peek
// have room for one line, so the title arrives as one.
TEST_F(AgendaTest, AMeetingTitleIsOneLine)
{
    const struct
    {
        const char *stored;
        const char *shown;
    } cases[] = {
        {"Design review\nRoom 4B, bring the slides", "Design review Room 4B, bring the slides"},
        {"\tStandup\r\n", "Standup"},
        {" \n ", "Untitled"},
    };
    for (const auto &c : cases) {
        // A second `start()` on a running agenda changes nothing, so it is stopped to make it read
        // the new event.
        agenda.stop();
        store->events = {event("T", QString::fromUtf8(c.stored), at(10, 0), at(10, 30))};
        agenda.start();
        ASSERT_TRUE(agenda.next().has_value()) << c.stored;
        EXPECT_EQ(agenda.next()->title, QString::fromUtf8(c.shown)) << c.stored;
    }
}

TEST_F(AgendaTest, WithNothingAheadItStillLooksAgainInFifteenMinutes)
{
    agenda.start();
    EXPECT_FALSE(agenda.next().has_value());
    EXPECT_FALSE(agenda.soon());
    EXPECT_EQ(agenda.wakeAt(), kMorning.addSecs(900));
    // A meeting entered meanwhile shows at the next wake-up, without a change note.
    store->events = {event("L", "Lunch", at(12, 0), at(13, 0))};
    moveTo(kMorning.addSecs(900));
    ASSERT_TRUE(agenda.next().has_value());
    EXPECT_EQ(agenda.next()->title, QStringLiteral("Lunch"));
    // Lunch is at 12:00, so its ten-minute mark at 11:50 is far off and the limit decides: 09:55
    // plus 15 minutes is 10:10.
    EXPECT_EQ(agenda.wakeAt(), kMorning.addSecs(1800)) << "at most every fifteen minutes";
}

TEST_F(AgendaTest, StartsOnceOnlyWhenEnabledAndAllowedAndStopsClean)
{
    agenda.start();
    agenda.start();
    // Two starts, but one watch and one fetch.
    EXPECT_EQ(store->watchCalls, 1);
    EXPECT_EQ(store->fetches, 1);
    // The calendars changed: read again.
    store->events = {event("C", "Call", at(10, 0), at(10, 30))};
    emit store->changed();
    EXPECT_TRUE(agenda.next().has_value());

    agenda.stop();
    EXPECT_FALSE(agenda.next().has_value());
    EXPECT_FALSE(agenda.wakeAt().isValid());
    EXPECT_FALSE(store->watching);
    emit store->changed();
    // One fetch from the start and one from the first change; the change after the stop adds none.
    EXPECT_EQ(store->fetches, 2) << "a stopped agenda ignores the change note";

    // Switched off, `start()` returns without watching the store. The setting is put back for the
    // part below.
    Agenda::agendaEnabled.set(false);
    agenda.start();
    EXPECT_FALSE(store->watching);
    Agenda::agendaEnabled.set(true);

    // Without access nothing is read until access is granted.
    agenda.stop();
    store->granted = platform::CalendarStore::Access::undetermined;
    agenda.start();
    EXPECT_FALSE(agenda.authorized());
    EXPECT_FALSE(store->watching);
    // Granting access also starts the agenda: the store is being watched afterwards without
    // another `start()`.
    agenda.requestAccess();
    EXPECT_EQ(store->requests, 1);
    EXPECT_TRUE(agenda.authorized());
    EXPECT_TRUE(store->watching);
}

} // namespace
