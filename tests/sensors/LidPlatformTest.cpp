/*
 * Checks that bus signals for sleep and the screen saver become four distinct events, and that the
 * built-in screen is found by its connector name. The first test needs a private bus and is
 * skipped without one.
 */
#include "platform/sensors/LidScreens.h"
#include "platform/sensors/LidSleepWatch.h"
#include "support/PrivateLogind.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(LidSleepWatchTest, LogindsSleepAndTheScreenSaverAreTheFourEvents)
{
    PrivateLogind logind;
    if (!logind.isUp())
        GTEST_SKIP() << logind.error().toStdString();
    platform::LogindSleepWatch watch(logind.address(), logind.address());
    QStringList seen;
    QObject::connect(&watch, &platform::LidSleepWatch::willSleep, [&] { seen << "sleep"; });
    QObject::connect(&watch, &platform::LidSleepWatch::didWake, [&] { seen << "wake"; });
    QObject::connect(&watch, &platform::LidSleepWatch::screensDidSleep, [&] { seen << "screens sleep"; });
    QObject::connect(&watch, &platform::LidSleepWatch::screensDidWake, [&] { seen << "screens wake"; });
    ASSERT_TRUE(logind.emitPrepareForSleep(true));
    ASSERT_TRUE(logind.emitPrepareForSleep(false));
    ASSERT_TRUE(logind.emitScreenSaverActive(true));
    ASSERT_TRUE(logind.emitScreenSaverActive(false));
    // The signals arrive through the event loop, so the test waits for all four before it compares
    // their order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 4; }, 30000));
    EXPECT_EQ(seen, QStringList({"sleep", "wake", "screens sleep", "screens wake"}));
}

TEST(LidScreensTest, ThePanelConnectorsCountAsBuiltIn)
{
    for (const char *name : {"eDP-1", "eDP1", "LVDS-1", "DSI-1"})
        EXPECT_TRUE(platform::QtLidScreens::isPanelConnector(name)) << name;
    // DP-2 must be refused although eDP-1 contains the same letters, so looking for DP anywhere in
    // the name would not do.
    for (const char *name : {"HDMI-1", "DP-2", "VGA-1", ""})
        EXPECT_FALSE(platform::QtLidScreens::isPanelConnector(name)) << name;
    platform::QtLidScreens screens;
    const QString first = QGuiApplication::primaryScreen()->name();
    if (!platform::QtLidScreens::isPanelConnector(first)) {
        EXPECT_FALSE(screens.builtInScreen());
    }
    platform::QtLidScreens::setBuiltInNameForTesting(first);
    const std::optional<platform::LidScreen> screen = screens.builtInScreen();
    // The override is static, so it is cleared before the assertion, which would otherwise leave
    // the test early and keep it set for others.
    platform::QtLidScreens::setBuiltInNameForTesting(std::nullopt);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->frame, QGuiApplication::primaryScreen()->geometry());
    EXPECT_NE(screen->displayId, 0u);
}

} // namespace
