/*
 * Checks that the watch reports lock changes from two sources, the login session and the screen
 * saver, both played by one private bus. The steps run in order on a single watch, each flipping
 * the state the previous one left.
 */
#include "platform/session/ScreenLockWatch.h"
#include "support/PrivateLogind.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

TEST(ScreenLockWatchTest, LogindsLockAndUnlockAndTheScreenSaverAreFollowed)
{
    PrivateLogind logind;
    if (!logind.isUp())
        GTEST_SKIP() << logind.error().toStdString();
    platform::LogindScreenLockWatch watch(logind.address(), logind.address());
    // The steps wait until the watch has found its session.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watch.sessionPath().isEmpty(); }, 30000));
    QSignalSpy changes(&watch, &platform::ScreenLockWatch::lockChanged);

    const struct
    {
        const char *name;
        std::function<bool()> act;
        bool locked;
    } steps[] = {
        {"session locked", [&] { return logind.lockSession(); }, true},
        {"session unlocked", [&] { return logind.unlockSession(); }, false},
        {"screen saver on", [&] { return logind.emitScreenSaverActive(true); }, true},
        {"screen saver off", [&] { return logind.emitScreenSaverActive(false); }, false},
    };
    for (const auto &step : steps) {
        // Cleared before acting, so first() below is this step's signal and not an earlier one's.
        changes.clear();
        ASSERT_TRUE(step.act()) << step.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 30000)) << step.name;
        EXPECT_EQ(changes.first().first().toBool(), step.locked) << step.name;
    }
}
