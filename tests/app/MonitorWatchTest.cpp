// The main window makes the system monitor's user a watcher only while it is
// shown, active and on the monitor page; the power level reaches the sampler.
#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "foundation/PowerManager.h"
#include "monitor/SystemMonitor.h"
#include "notch/NotchState.h"
#include "support/FakeWidgetDesktop.h"
#include "support/FakeWindowList.h"
#include "support/TempHome.h"
#include "widgets/DesktopWidgetController.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

TEST(MonitorWatch, MainWindowCountsOnlyOnTheMonitorPage)
{
    // Declared first, so it is destroyed last, after the monitor, navigation and window that are
    // built under it.
    TempHome home;
    SystemMonitor monitor;
    Navigation navigation;
    QWindow window;
    window.resize(400, 300);
    ShellWiring::connectMonitorWindow(monitor, navigation, window);

    // The page is right but the window has not been shown, so the window is the only reason left
    // for the monitor to count no watcher.
    navigation.navigate(QStringLiteral("monitor"));
    ASSERT_TRUE(navigation.isMonitorPageVisible());
    EXPECT_FALSE(monitor.isUserWatching()); // hidden

    window.show();
    window.requestActivate();
    // Activation is granted by the window system some time after the request, so the test waits up
    // to 10 s; without an active window the expectations below would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10'000));
    EXPECT_TRUE(monitor.isUserWatching());

    navigation.navigate(QStringLiteral("junk"));
    EXPECT_FALSE(monitor.isUserWatching()); // another page
    navigation.navigate(QStringLiteral("monitor"));
    EXPECT_TRUE(monitor.isUserWatching());
    // The page is still the monitor here, so hiding the window must end the watching by itself.
    window.hide();
    EXPECT_FALSE(monitor.isUserWatching());
}

TEST(MonitorWatch, DesktopWidgetsCountWhileThereAreAny)
{
    TempHome home;
    SystemMonitor monitor;
    FakeWindowList windows;
    FakeWidgetDesktop desktop;
    DesktopWidgetController widgets(desktop, windows);
    ShellWiring::connectMonitorWidgets(monitor, widgets);
    EXPECT_FALSE(monitor.widgetsOnScreen());
    widgets.add(WidgetSize::medium, std::nullopt, WidgetStyle::glass);
    EXPECT_TRUE(monitor.widgetsOnScreen());
    widgets.removeAll();
    EXPECT_FALSE(monitor.widgetsOnScreen());
}

TEST(MonitorWatch, NotchAndPowerLevel)
{
    TempHome home;
    SystemMonitor monitor;
    NotchState notch;
    ShellWiring::connectMonitor(monitor, PowerManager::shared(), notch);
    // No level changes after the connection, so this checks the level the monitor holds from the
    // start, compared with the manager's own value rather than a fixed one.
    EXPECT_EQ(monitor.powerLevel(), PowerManager::shared().level());
    notch.setExpanded(true);
    EXPECT_TRUE(monitor.isUserWatching());
    notch.setExpanded(false);
    EXPECT_FALSE(monitor.isUserWatching());
}
