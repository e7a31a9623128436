/*
 * Follows the weekly digest from the rule for when it is due, through its switch, stamp and hourly
 * check, to a click that opens the report. Time comes from manual clocks that are installed
 * globally, so each test that installs one must remove it before the clock goes out of scope. Most
 * tests use a notifier without a service, where posts end at once; the last one talks to a real
 * private bus and has to wait for answers.
 */
#include "overview/WeeklyDigest.h"
#include "foundation/BootClock.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Notifier.h"
#include "overview/OverviewSettings.h"
#include "platform/desktop/NotificationCenter.h"
#include "support/PrivateNotificationBus.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// 5 January 2026 is a Monday.
QDateTime local(int day, int hour, int minute = 0)
{
    // Days count on from 1 January and may pass the end of the month: day 35 is 4 February, day 40
    // is 9 February. Local time matters because the rule speaks of Monday at nine on the user's
    // clock.
    return QDateTime(QDate(2026, 1, 1).addDays(day - 1), QTime(hour, minute), Qt::LocalTime);
}

// A notifier with no notification service: each post ends at once, with id 0.
struct QuietNotifier
{
    // Declared before the notifier because members are built in this order and the notifier takes
    // the center.
    platform::NotificationCenter center{QStringLiteral("unix:path=/nonexistent/bus")};
    Notifier notifier{center, false};
};

} // namespace

// With no stamp, only Monday from 09:00 is due. With a stamp, six full days must have passed, to
// the minute: 5 January 09:30 plus six days is 11 January 09:30. After that other days are due at
// any hour, so a missed Monday is made up for, but a Monday still waits for nine.
TEST(WeeklyDigestTest, DueOnMondaysFromNineAndNotWithinSixDays)
{
    struct Case
    {
        const char *name;
        QDateTime now;
        std::optional<QDateTime> last;
        bool due;
    };
    const Case cases[] = {
        {"never posted, Monday 08:59", local(5, 8, 59), std::nullopt, false},
        {"never posted, Monday 09:00", local(5, 9), std::nullopt, true},
        {"never posted, Tuesday", local(6, 12), std::nullopt, false},
        {"last Monday 09:30, Sunday 09:29", local(11, 9, 29), local(5, 9, 30), false},
        {"last Monday 09:30, Sunday 09:30", local(11, 9, 30), local(5, 9, 30), true},
        {"last a month ago, Monday 08:00", local(40, 8), local(5, 9, 30), false},
        {"last a month ago, Monday 09:00", local(40, 9), local(5, 9, 30), true},
        {"last a month ago, Wednesday 03:00", local(35, 3), local(5, 9, 30), true},
    };
    // Guards the table: if day 40 were not a Monday, its two rows would test something else.
    ASSERT_EQ(local(40, 8).date().dayOfWeek(), Qt::Monday);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WeeklyDigest::isDue(c.now, c.last), c.due);
    }
}

TEST(WeeklyDigestTest, TheSwitchAndTheStamp)
{
    TempHome home;
    // Monday at nine with no stamp is due, so only the stored switch decides whether a row posts.
    ManualClock clock(local(5, 9).toUTC());
    Clock::install(&clock);
    struct Case
    {
        const char *name;
        QVariant stored; // under "weeklyDigest"; invalid: absent
        int posts;
    };
    // Only a stored boolean false turns the digest off. A missing value or a text, even "false",
    // leaves it on.
    const Case cases[] = {
        {"absent", QVariant(), 1},
        {"the string \"false\"", QStringLiteral("false"), 1},
        {"off", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs an empty store, or the stamp written by the first row would keep the
        // second from posting.
        Defaults::useMemoryBackend();
        if (c.stored.isValid())
            Defaults::shared().setValue("weeklyDigest", c.stored);
        QuietNotifier quiet;
        WeeklyDigest digest(&quiet.notifier);
        QSignalSpy posted(&quiet.notifier, &Notifier::posted);
        digest.tick();
        digest.tick(); // stamped: the same week does not post twice
        EXPECT_EQ(posted.count(), c.posts);
        // The stamp is written only along with a post, so a digest that is switched off does not
        // use up the week.
        EXPECT_EQ(OverviewSettings::weeklyDigestLast.stored().has_value(), c.posts > 0);
    }
    Clock::install(nullptr);
}

TEST(WeeklyDigestTest, ChecksAtStartAndEveryHourOfBootTime)
{
    TempHome home;
    ManualClock clock(local(5, 7, 30).toUTC()); // Monday 07:30
    ManualBootClock boot;
    // Both clocks go in before start(), which makes the first check itself and begins the hourly
    // count.
    Clock::install(&clock);
    BootClock::install(&boot);
    QuietNotifier quiet;
    WeeklyDigest digest(&quiet.notifier);
    QSignalSpy posted(&quiet.notifier, &Notifier::posted);
    digest.start();
    EXPECT_EQ(posted.count(), 0);
    // 08:30, awake: the next check, not due yet.
    clock.advance(3600 * 1000);
    boot.advance(3600 * 1000);
    // Asks the timer by hand whether an hour of boot time has passed, so the test need not wait
    // for real time.
    digest.timer().check();
    EXPECT_EQ(posted.count(), 0);
    // The machine sleeps until 09:30: the boot clock counts the sleep, so the
    // check comes due although the monotonic count stood still.
    clock.setNow(clock.now().addSecs(3600));
    boot.advance(3600 * 1000);
    digest.timer().check();
    EXPECT_EQ(posted.count(), 1);
    EXPECT_TRUE(digest.isRunning());
    digest.stop();
    EXPECT_FALSE(digest.isRunning());
    BootClock::install(nullptr);
    Clock::install(nullptr);
}

// Goes the whole way over D-Bus: post, read the text the service received, then act as the user
// clicking the notification.
TEST(WeeklyDigestTest, ADigestOnAPrivateBusOpensTheWeeklyReport)
{
    TempHome home;
    PrivateNotificationBus bus;
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    Defaults::shared().setValue("language", "en");
    ManualClock clock(local(5, 9).toUTC());
    Clock::install(&clock);
    platform::NotificationCenter center(bus.address());
    Notifier notifier(center, true);
    QStringList opened;
    Notifier::Targets targets;
    // Passes the id through unchanged, so the page recorded in opened is exactly the one the
    // digest put in its notification.
    targets.pageForLegacyId = [](const QString &id) { return std::optional<QString>(id); };
    targets.navigate = [&opened](const QString &page) { opened << page; };
    targets.showMainWindow = [] {};
    targets.showRemovedAppLeftovers = [](const QString &) {};
    notifier.setTargets(targets);
    notifier.setUp();

    WeeklyDigest digest(&notifier);
    QSignalSpy posted(&notifier, &Notifier::posted);
    digest.tick();
    // The count is looked at first because wait() only reacts to a new signal; a post that had
    // already ended would otherwise run into the timeout.
    ASSERT_TRUE(posted.count() == 1 || posted.wait(10000));
    const uint id = posted.first().first().toUInt();
    // An id of 0 is what a post without a service ends with, and no click could be matched to it.
    ASSERT_NE(id, 0u);
    const QString log = bus.callLog();
    EXPECT_TRUE(log.contains("Your week with Pemmo")) << log.toStdString();
    EXPECT_TRUE(log.contains("Your Mac is doing great. Tap to make a share card.")) << log.toStdString();
    ASSERT_TRUE(bus.emitActionInvoked(id, "default"));
    // The click arrives through the event loop, so the test keeps it running until the page has
    // been opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened == QStringList{"weeklyReport"}; }, 30000));
    Clock::install(nullptr);
}
