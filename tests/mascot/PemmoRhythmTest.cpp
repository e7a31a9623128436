/*
 * Checks how long a stretch of work has lasted, when a break is due, what begins a new stretch and
 * which applications count as coding. A rhythm remembers what it has already announced, so
 * dueBreak() changes state and the order of the calls matters. The clock, the application in front
 * and the return to the machine are set by the tests; one test instead listens to a private login
 * service and has to wait for its messages. The last test checks the wording of the reminder in
 * both languages.
 */
#include "MascotFixture.h"
#include "foundation/Defaults.h"
#include "platform/session/SessionResume.h"
#include "support/PrivateLogind.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {

class PemmoRhythmTest : public MascotFixture
{
protected:
    QDateTime afterStart(double seconds) const { return rhythm.workStart().addMSecs(qint64(seconds * 1000)); }
};

TEST_F(PemmoRhythmTest, BreakIsDueAtNinetyMinutesThenEveryFullHour)
{
    // The rows run in order on one rhythm. 5400 s is 90 minutes and uses up that reminder, so 5500
    // s gets none; the next comes at 9000 s, which is 90 + 60 minutes.
    const struct
    {
        double seconds;
        std::optional<int> minutes;
    } cases[] = {{5399, std::nullopt}, {5400, 90}, {5500, std::nullopt}, {8999, std::nullopt}, {9000, 150}};
    for (const auto &c : cases)
        EXPECT_EQ(rhythm.dueBreak(afterStart(c.seconds)), c.minutes) << c.seconds;
}

TEST_F(PemmoRhythmTest, LevelsCountFullHoursBeyondNinetyMinutes)
{
    // Level 1 starts at 5400 s and each further 3600 s adds one: 12600 s is 5400 + 2 × 3600, hence
    // level 3.
    const std::pair<double, int> cases[] = {{0, 0}, {5399, 0}, {5400, 1}, {8999, 1}, {9000, 2}, {12600, 3}};
    for (const auto &[seconds, level] : cases)
        EXPECT_EQ(PemmoRhythm::breakLevel(seconds), level) << seconds;
}

TEST_F(PemmoRhythmTest, AReturnToTheMachineStartsANewStretch)
{
    rhythm.start();
    const QDateTime start = rhythm.workStart();
    // Asked late, the reminder gives the minutes really worked, 100 and not 90. It also leaves
    // reminded() above zero, which the resume below has to clear.
    ASSERT_EQ(rhythm.dueBreak(start.addSecs(100 * 60)), 100);
    clock.setNow(start.addSecs(100 * 60));
    resume.resume();
    EXPECT_EQ(rhythm.workStart(), clock.now());
    EXPECT_EQ(rhythm.reminded(), 0);
    EXPECT_EQ(rhythm.dueBreak(clock.now().addSecs(89 * 60)), std::nullopt);
    EXPECT_EQ(rhythm.dueBreak(clock.now().addSecs(90 * 60)), 90);
}

// The host's watcher over a stand-in logind: each way back to the machine
// starts a new stretch with its reminders rearmed.
TEST_F(PemmoRhythmTest, LoginManagerReturnsStartANewStretch)
{
    PrivateLogind logind;
    // Without a running private service there is nothing to test against, so the test is skipped
    // and does not fail.
    if (!logind.isUp())
        GTEST_SKIP() << logind.error().toStdString();
    platform::LogindSessionResume host(logind.address(), logind.address());
    // A rhythm of its own, tied to the host's watcher; the fixture's rhythm follows the fixture's
    // resume object. Being declared after the host, it is destroyed before it.
    PemmoRhythm watched(clock.now(), host, front);
    watched.start();
    // The session is looked up asynchronously. The wait runs the event loop until it is known,
    // before any signal is sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.sessionPath().isEmpty(); }, 30000));

    // Each row leaves the machine and comes back in its own way. Unlocking needs no step for
    // leaving, so its first function does nothing and reports success.
    const struct
    {
        const char *name;
        std::function<bool()> away;
        std::function<bool()> back;
    } returns[] = {
        {"unlock", [] { return true; }, [&] { return logind.unlockSession(); }},
        {"wake", [&] { return logind.emitPrepareForSleep(true); }, [&] { return logind.emitPrepareForSleep(false); }},
        {"locked hint", [&] { return logind.setSessionProperty("LockedHint", true); },
         [&] { return logind.setSessionProperty("LockedHint", false); }},
        {"active session", [&] { return logind.setSessionProperty("Active", false); },
         [&] { return logind.setSessionProperty("Active", true); }},
    };
    for (const auto &r : returns) {
        // Moves the clock away from the start of the stretch, so the equality awaited below can't
        // hold until a new stretch begins.
        clock.advance(100 * 60 * 1000);
        // The result is left unchecked: from the second row on, the last line of the round before
        // has already used the 90-minute reminder. What counts is that reminded() is above zero
        // before the return.
        watched.dueBreak(clock.now());
        ASSERT_GT(watched.reminded(), 0) << r.name;
        ASSERT_TRUE(r.away()) << r.name;
        ASSERT_TRUE(r.back()) << r.name;
        // The message arrives through the event loop while the test's clock stands still, so an
        // exact comparison works.
        ASSERT_TRUE(QTest::qWaitFor([&] { return watched.workStart() == clock.now(); }, 30000)) << r.name;
        EXPECT_EQ(watched.reminded(), 0) << r.name;
        EXPECT_EQ(watched.dueBreak(clock.now().addSecs(89 * 60)), std::nullopt) << r.name;
        EXPECT_EQ(watched.dueBreak(clock.now().addSecs(90 * 60)), 90) << r.name;
    }
}

TEST_F(PemmoRhythmTest, StartsOnceAndMarksCodingApplications)
{
    // Must come before start(), which notes the application already in front.
    front.bringToFront(QStringLiteral("com.apple.Terminal"));
    rhythm.start();
    rhythm.start();
    // In front at the start: coding already seen.
    ASSERT_TRUE(rhythm.lastCoding());
    EXPECT_EQ(*rhythm.lastCoding(), clock.now());
    // One observer each: a second start adds none, so a reset happens once.
    clock.advance(1000);
    resume.resume();
    EXPECT_EQ(rhythm.workStart(), clock.now());

    clock.advance(60 * 1000);
    // The application being left is the one that counts: Terminal goes to the back, so the time is
    // marked now.
    front.bringToFront(QStringLiteral("com.apple.Safari"));
    EXPECT_EQ(*rhythm.lastCoding(), clock.now()) << "leaving the terminal counts";
    clock.advance(60 * 1000);
    // Safari is left a minute later, and the mark stays at the earlier time.
    front.bringToFront(QStringLiteral("org.mozilla.firefox"));
    EXPECT_NE(*rhythm.lastCoding(), clock.now()) << "Safari is not coding";
}

TEST_F(PemmoRhythmTest, CodingApplicationsByIdentifier)
{
    // Upper and lower case are equal, and whole families match by their beginning, such as
    // com.jetbrains with any product after it. The last row lacks the "s" and must not match.
    const std::pair<const char *, bool> cases[] = {
        {"com.apple.Terminal", true},     {"com.apple.terminal", true},
        {"com.jetbrains.intellij", true}, {"com.google.android.studio", true},
        {"com.microsoft.VSCode", true},   {"com.sublimetext.4", true},
        {"com.apple.Safari", false},      {"", false},
        {"com.jetbrain.fake", false},
    };
    for (const auto &[id, coding] : cases)
        EXPECT_EQ(PemmoRhythm::isCodingApp(QString::fromLatin1(id)), coding) << id;
}

TEST_F(PemmoRhythmTest, WindowClassesMapToTheirBundles)
{
    // Two steps are tested together: the window class becomes a bundle identifier, which is then
    // judged like any other. An unknown or empty class must not end up as a coding application.
    const std::pair<const char *, bool> cases[] = {
        {"code", true},      {"jetbrains-pycharm", true},      {"kitty", true},    {"gnome-terminal-server", true},
        {"Alacritty", true}, {"org.wezfurlong.wezterm", true}, {"firefox", false}, {"", false},
    };
    for (const auto &[windowClass, coding] : cases) {
        const QString id = platform::FrontmostApplication::bundleIdForWindowClass(QString::fromLatin1(windowClass));
        EXPECT_EQ(PemmoRhythm::isCodingApp(id), coding) << windowClass << " -> " << id.toStdString();
    }
}

TEST_F(PemmoRhythmTest, ProcessStartIsNotInTheFuture)
{
    const QDateTime started = PemmoRhythm::processStart();
    EXPECT_LE(started, clock.now());
    // The lower bound catches a start time that was misread by a wide margin, such as one near the
    // epoch.
    EXPECT_GT(started, clock.now().addDays(-30));
}

} // namespace

namespace {

TEST(PemmoBreakLineTest, DurationsInBothLanguages)
{
    // Parts that are zero are left out: 120 minutes is "2h" and 45 is "45m", while 90 gives both
    // parts. The late flag picks another sentence, not another duration.
    const struct
    {
        const char *language;
        int minutes;
        bool late;
        const char *expected;
    } cases[] = {
        {"en", 90, false, "1h 30m nonstop! Grab some water and stretch~"},
        {"zh", 120, true, "熬了 2 小时 了，喝口水，眼睛也歇一歇"},
        {"en", 120, true, "2h straight this late — sip some water, rest your eyes"},
        {"zh", 150, false, "已经连续用了 2 小时 30 分钟啦，喝口水、起来走走吧～"},
        {"en", 45, false, "45m nonstop! Grab some water and stretch~"},
    };
    for (const auto &c : cases) {
        // The language is read from the defaults at the time of the call, so it is stored before
        // each line is built.
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        EXPECT_EQ(PemmoRhythm::breakLine(c.minutes, c.late), QString::fromUtf8(c.expected)) << c.minutes;
    }
}

} // namespace
