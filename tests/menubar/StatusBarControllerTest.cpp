/*
 * Runs a StatusBarController against a mock StatusNotifierWatcher on a private bus. Install does
 * nothing while the menu bar setting is off, registers a single item once it is on, and uninstall
 * takes the item away again. The watcher's method has to exist before the controller registers,
 * and the controller has to be gone before its named connection is dropped.
 */
#include "menubar/StatusBarController.h"

#include "menubar/StatusButton.h"
#include "monitor/MenuBarSettings.h"
#include "monitor/SystemMonitor.h"
#include "platform/statusitem/StatusNotifierItem.h"
#include "support/PrivateMockBus.h"
#include "support/TempHome.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(StatusBarControllerTest, InstallsBehindItsSwitchAndRedrawsAfterPasses)
{
    TempHome home;
    PrivateMockBus bus({QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                        QStringLiteral("org.kde.StatusNotifierWatcher")});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    ASSERT_TRUE(bus.addMethod(QStringLiteral("RegisterStatusNotifierItem"), QStringLiteral("s"), QString(), QString()));
    SystemMonitor monitor;
    {
        StatusBarController controller(monitor, QDBusConnection::connectToBus(bus.address(), QStringLiteral("vesk")));

        MenuBarSettings::menuBarEnabled.set(false);
        controller.install();
        EXPECT_FALSE(controller.isInstalled());

        MenuBarSettings::menuBarEnabled.set(true);
        // Spied on before the install, so that the tray's answer cannot slip past the wait below.
        QSignalSpy answered(&controller, &StatusBarController::trayAnswered);
        controller.install();
        ASSERT_TRUE(controller.isInstalled());
        platform::StatusNotifierItem *item = controller.item();
        // A second install keeps the item.
        controller.install();
        EXPECT_EQ(controller.item(), item);
        ASSERT_TRUE(answered.wait(10000));
        EXPECT_TRUE(answered.first().first().toBool());
        EXPECT_TRUE(bus.callLog().contains(item->serviceName())) << bus.callLog().toStdString();
        EXPECT_EQ(item->icons().size(), 2);

        // A pass with the same figures draws nothing new.
        const int draws = controller.button()->drawCount();
        emit monitor.passApplied();
        EXPECT_EQ(controller.button()->drawCount(), draws);

        controller.uninstall();
        EXPECT_FALSE(controller.isInstalled());
        // No expectation follows: a pass after the uninstall only has to go by without a crash.
        emit monitor.passApplied();
    }
    // Qt keeps a connection under its name until told otherwise, so it is closed here by hand.
    QDBusConnection::disconnectFromBus(QStringLiteral("vesk"));
}

} // namespace
