/*
 * Checks how the user's idle time is found and when the user's return is announced. Scripted
 * sources first show which one is chosen; then the X11 and logind sources run against a private X
 * server and a private logind. For the return, session and screen saver events are played on a
 * private bus and the resumed signals counted. Answers that change with time or with bus messages
 * are polled with qWaitFor, since a single read could come too early. Where a private server does
 * not start, its test is skipped.
 */
#include "PrivateDesktop.h"
#include "platform/session/IdleTime.h"
#include "platform/session/SessionResume.h"
#include "platform/session/X11IdleTime.h"
#include "support/PrivateLogind.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// An idle source that answers or not as scripted, counting how often one was made.
class ScriptedIdleTime final : public platform::IdleTime
{
public:
    ScriptedIdleTime(bool answers, std::optional<double> seconds)
        : m_answers(answers)
        , m_seconds(seconds)
    {
    }
    // Gives the seconds even when canAnswer() is false. If choose() returned such a source, the
    // test would see its 5 or 7 where it expects no value.
    std::optional<double> idleSeconds() const override { return m_seconds; }
    bool canAnswer() const override { return m_answers; }

private:
    bool m_answers;
    std::optional<double> m_seconds;
};

TEST(IdleTimeTest, TheFirstSourceThatCanAnswerIsChosen)
{
    // Absent is a maker that returns null, Mute a source that is made but cannot answer, Answers
    // one that can.
    enum Source { Absent, Mute, Answers };
    const struct
    {
        const char *name;
        Source x11;
        Source logind;
        std::optional<double> expected;
        // How often the second maker may run: 0 only where the first source answers, since making
        // a source can itself have a cost.
        int logindMade;
    } cases[] = {
        {"the X server answers: logind is never asked", Answers, Answers, 5.0, 0},
        {"an X server without the extension", Mute, Answers, 7.0, 1},
        {"no X11 at all", Absent, Answers, 7.0, 1},
        {"neither: unknown", Mute, Mute, std::nullopt, 1},
        {"nothing applies: unknown", Absent, Absent, std::nullopt, 1},
    };
    for (const auto &c : cases) {
        int x11Made = 0;
        int logindMade = 0;
        // Returns a maker, not a source, so made goes up only when choose() runs it. The source
        // kind and the seconds are copied because the maker outlives this call; the counter is a
        // reference to the loop's own variable.
        const auto candidate = [](Source source, double seconds, int &made) {
            return [source, seconds, &made]() -> std::unique_ptr<platform::IdleTime> {
                ++made;
                if (source == Absent)
                    return nullptr;
                return std::make_unique<ScriptedIdleTime>(source == Answers, seconds);
            };
        };
        const std::unique_ptr<platform::IdleTime> chosen =
            platform::IdleTime::choose({candidate(c.x11, 5, x11Made), candidate(c.logind, 7, logindMade)});
        // Even when no source fits, an object is returned; its idleSeconds() is then empty, so
        // callers need no null check.
        ASSERT_TRUE(chosen) << c.name;
        EXPECT_EQ(chosen->idleSeconds(), c.expected) << c.name;
        EXPECT_EQ(x11Made, 1) << c.name;
        EXPECT_EQ(logindMade, c.logindMade) << c.name;
    }
}

TEST(IdleTimeTest, TheXServerCountsFromTheLastInput)
{
    PrivateDesktop desktop;
    if (desktop.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    platform::X11IdleTime idle(desktop.display());
    ASSERT_TRUE(idle.canAnswer()) << "Xvfb has the screen-saver extension";

    // Nobody touches the private server: its count grows...
    std::optional<double> before;
    // A full second leaves room for the count to fall. The last value read stays in before as the
    // bar for the second wait: without input the count only grows and could not get below it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            before = idle.idleSeconds();
            return before && *before >= 1.0;
        },
        60000));
    // ...until the pointer moves.
    ASSERT_TRUE(desktop.movePointer(123, 45)) << "xdotool is installed";
    std::optional<double> after;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            after = idle.idleSeconds();
            return after && *after < *before;
        },
        60000))
        << "still " << after.value_or(-1) << " s after the move";
    EXPECT_GE(*after, 0.0);
}

TEST(IdleTimeTest, WithoutAnXServerTheScreenSaverCannotAnswer)
{
    // Relies on no X server running under this display number.
    platform::X11IdleTime idle(QStringLiteral(":4093"));
    EXPECT_FALSE(idle.canAnswer());
    EXPECT_EQ(idle.idleSeconds(), std::nullopt);
}

TEST(IdleTimeTest, LogindIdleSinceHintOfTheSession)
{
    PrivateLogind logind;
    if (!logind.isUp())
        GTEST_SKIP() << logind.error().toStdString();
    platform::LogindIdleTime idle(logind.address());
    EXPECT_TRUE(idle.canAnswer());
    // The session is busy at first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.idleSeconds().has_value(); }, 30000));
    EXPECT_EQ(idle.idleSeconds(), 0.0);

    // Idle for two minutes, as the desktop tells logind.
    const quint64 since = quint64(QDateTime::currentMSecsSinceEpoch() - 120 * 1000) * 1000;
    // IdleSinceHint is wall-clock time in microseconds: the current milliseconds less 120000,
    // times 1000.
    ASSERT_TRUE(logind.setSessionProperties({{"IdleHint", true}, {"IdleSinceHint", QVariant::fromValue(since)}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.idleSeconds().value_or(0) > 0; }, 30000));
    EXPECT_GE(*idle.idleSeconds(), 120.0);
    // Time passes while the test waits, so the value may exceed 120. The bound allows ten minutes
    // for that and still catches a wrong unit, as 120000 would be.
    EXPECT_LT(*idle.idleSeconds(), 120.0 + 600);

    // Back at work.
    ASSERT_TRUE(logind.setSessionProperty("IdleHint", false));
    // Clearing IdleHint is enough to bring the count to 0; IdleSinceHint is not set again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.idleSeconds() == 0.0; }, 30000));
}

// Each step is taken in order on one session; a step that does not bring the
// user back is followed by one that does on the same bus, so a wrong signal
// would arrive before the right one and show in the count.
TEST(SessionResumeTest, WakeUnlockAndReturnToTheSessionAreAnnounced)
{
    // Run once with the session found as the process's own and once as the user's display session.
    for (const bool byProcess : {true, false}) {
        PrivateLogind logind(byProcess);
        if (!logind.isUp())
            GTEST_SKIP() << logind.error().toStdString();
        // Both addresses are the same private bus, so signals for either arrive there.
        platform::LogindSessionResume resume(logind.address(), logind.address());
        QSignalSpy resumed(&resume, &platform::SessionResume::resumed);
        // The session is looked up after construction. Steps played before its path is known could
        // go unnoticed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !resume.sessionPath().isEmpty(); }, 30000)) << byProcess;
        EXPECT_EQ(resume.sessionPath(), logind.sessionPath());

        // The rows depend on their order: "unlocked" counts because the row before locked the
        // session, while "still unlocked" sets the same value again and must not count.
        const struct
        {
            const char *name;
            std::function<bool()> act;
            bool back;
        } steps[] = {
            {"going to sleep", [&] { return logind.emitPrepareForSleep(true); }, false},
            {"woken", [&] { return logind.emitPrepareForSleep(false); }, true},
            {"locked", [&] { return logind.setSessionProperty("LockedHint", true); }, false},
            {"unlocked", [&] { return logind.setSessionProperty("LockedHint", false); }, true},
            {"still unlocked", [&] { return logind.setSessionProperty("LockedHint", false); }, false},
            {"unlock asked", [&] { return logind.unlockSession(); }, true},
            {"switched away", [&] { return logind.setSessionProperty("Active", false); }, false},
            {"gone idle", [&] { return logind.setSessionProperty("IdleHint", true); }, false},
            {"switched back", [&] { return logind.setSessionProperty("Active", true); }, true},
            {"screen saver on", [&] { return logind.emitScreenSaverActive(true); }, false},
            {"screens woken", [&] { return logind.emitScreenSaverActive(false); }, true},
        };
        int expected = 0;
        for (const auto &step : steps) {
            ASSERT_TRUE(step.act()) << step.name;
            if (!step.back)
                continue;
            ++expected;
            // Waits for at least the expected number, so a surplus signal ends the wait and fails
            // the exact comparison below.
            ASSERT_TRUE(QTest::qWaitFor([&] { return resumed.size() >= expected; }, 30000)) << step.name;
            EXPECT_EQ(resumed.size(), expected) << step.name << (byProcess ? " (own session)" : " (display session)");
        }
    }
}

} // namespace
