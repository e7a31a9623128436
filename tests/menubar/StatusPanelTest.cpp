#include "menubar/StatusPanel.h"

#include "ScriptedPointer.h"
#include "foundation/Clock.h"
#include "monitor/SystemMonitor.h"
#include "platform/windows/NotchSurface.h"
#include "support/FakeMachineSensors.h"
#include "support/FakeSystemStatus.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(StatusPanelTest, PlacedUnderTheClickAndKeptInsideTheScreen)
{
    const QRectF screen(0, 0, 1920, 1080);
    const QSizeF size(320, 400);
    const struct
    {
        const char *name;
        QPointF click;
        QPointF origin;
    } cases[] = {
        {"centred under the click", {1000, 12}, {840, 17}},
        {"near the right edge", {1910, 12}, {1920 - 320 - 8, 17}},
        {"near the left edge", {20, 12}, {8, 17}},
        {"a tray at the bottom opens upwards", {1000, 1070}, {840, 1070 - 5 - 400}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StatusPanel::origin(c.click, size, screen), c.origin) << c.name;
    // No screen known: no clamping.
    EXPECT_EQ(StatusPanel::origin({20, 12}, size, QRectF()), QPointF(-140, 17));
}

TEST(StatusPanelTest, ClickClosesAndAFreshOpeningWaitsAQuarterSecond)
{
    TempHome home;
    ManualClock clock;
    Clock::install(&clock);
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    FakeVolumes volumes;
    {
        SystemMonitor monitor;
        ScriptedPointer pointer;
        StatusPanel panel(monitor, &pointer, nullptr);
        panel.setScreen(QRectF(0, 0, 1920, 1080));
        QSignalSpy shown(&panel, &StatusPanel::shown);
        QSignalSpy hidden(&panel, &StatusPanel::hidden);

        panel.toggle({1000, 12});
        ASSERT_TRUE(panel.isOpen());
        EXPECT_EQ(shown.size(), 1);
        EXPECT_TRUE(monitor.isUserWatching());
        EXPECT_TRUE(pointer.watching);

        // The click on the item while open closes it, and does not reopen.
        panel.toggle({1000, 12});
        EXPECT_FALSE(panel.isOpen());
        EXPECT_FALSE(pointer.watching);
        EXPECT_FALSE(monitor.isUserWatching());
        clock.advance(200);
        panel.toggle({1000, 12});
        EXPECT_FALSE(panel.isOpen());
        clock.advance(100);
        panel.toggle({1000, 12});
        EXPECT_TRUE(panel.isOpen());

        // A press on the panel's own controls keeps it; one anywhere else
        // closes it.
        pointer.at = panel.position() + QPointF(20, 20);
        emit pointer.pressed();
        EXPECT_TRUE(panel.isOpen());
        pointer.at = QPointF(100, 700);
        emit pointer.pressed();
        EXPECT_FALSE(panel.isOpen());
        // Escape closes it too.
        clock.advance(300);
        panel.toggle({1000, 12});
        ASSERT_TRUE(panel.isOpen());
        emit pointer.escapePressed();
        EXPECT_FALSE(panel.isOpen());
        EXPECT_EQ(shown.size(), 3);
        EXPECT_EQ(hidden.size(), 3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.busy(); }, 30'000));
    }
    Clock::install(nullptr);
}

// The content grows while the panel is open (a device list read after the
// opening, an update line): the panel is placed again for its new size, and
// a press in its new part is one on the panel, not one outside it.
TEST(StatusPanelTest, AGrowingPanelIsPlacedAgainAndItsNewPartIsItsOwn)
{
    TempHome home;
    ManualClock clock;
    Clock::install(&clock);
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    FakeVolumes volumes;
    {
        SystemMonitor monitor;
        ScriptedPointer pointer;
        const struct
        {
            const char *name;
            QPointF click;
            QPointF before;
            QPointF after;
        } cases[] = {
            {"a tray at the top grows downwards", {1000, 12}, {840, 17}, {840, 17}},
            {"a tray at the bottom keeps the panel above it", {1000, 1070}, {840, 665}, {840, 625}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            StatusPanel panel(monitor, &pointer, nullptr);
            panel.setScreen(QRectF(0, 0, 1920, 1080));
            panel.setSize({320, 400});
            QSignalSpy moved(&panel, &StatusPanel::moved);
            panel.toggle(c.click);
            ASSERT_TRUE(panel.isOpen());
            EXPECT_EQ(panel.position(), c.before);
            panel.fit({320, 440});
            EXPECT_EQ(panel.position(), c.after);
            EXPECT_EQ(moved.size(), c.after == c.before ? 0 : 1);
            // The lowest row of the grown panel.
            pointer.at = panel.position() + QPointF(160, 430);
            emit pointer.pressed();
            EXPECT_TRUE(panel.isOpen());
            pointer.at = panel.position() + QPointF(160, 450);
            emit pointer.pressed();
            EXPECT_FALSE(panel.isOpen());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.busy(); }, 30'000));
    }
    Clock::install(nullptr);
}

} // namespace
