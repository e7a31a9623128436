#include "menubar/MenuBarManager.h"

#include "ScriptedPointer.h"
#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/Defaults.h"
#include "foundation/StatusPanelLink.h"
#include "menubar/MenuBarDrawer.h"
#include "menubar/MenuBarIconSettings.h"
#include "menubar/MenuBarItems.h"
#include "platform/statusitem/StatusNotifierItem.h"
#include "platform/windows/NotchSurface.h"
#include "support/PrivateMockBus.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDBusConnection>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MenuBarManagerTest : public ::testing::Test
{
protected:
    MenuBarManagerTest()
        : bus({QStringLiteral("org.example.Nobody"), QStringLiteral("/"), QStringLiteral("org.example")})
    {
        Clock::install(&clock);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    ~MenuBarManagerTest() override
    {
        Clock::install(nullptr);
        QDBusConnection::disconnectFromBus(QStringLiteral("manager"));
    }
    QDBusConnection connection() { return QDBusConnection::connectToBus(bus.address(), QStringLiteral("manager")); }

    TempHome home;
    ManualClock clock;
    PrivateMockBus bus;
    ScriptedPointer pointer;
};

TEST_F(MenuBarManagerTest, TheArrowOpensTheDrawerOrExpandsAndCollapsesAgain)
{
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    MenuBarItems items(connection());
    MenuBarManager manager(items, connection(), &pointer);
    manager.start();
    EXPECT_FALSE(manager.isActive());

    // A first start shows everything; a later one collapses at once.
    MenuBarIconSettings::menuBarManagerEnabled.set(true);
    manager.start();
    ASSERT_TRUE(manager.isActive());
    EXPECT_EQ(manager.arrow()->id(), QStringLiteral("VeskMenuBarToggle"));
    EXPECT_TRUE(manager.hiddenRevealed());
    EXPECT_FALSE(manager.collapsed());
    manager.stop();
    EXPECT_FALSE(manager.isActive());
    manager.start();
    EXPECT_TRUE(manager.collapsed());

    // The arrow points left while collapsed, right while expanded.
    const QString screens = SceneItems::screensDir(QStringLiteral("menubar"));
    EXPECT_NE(MenuBarManager::arrowImage(true, 2), MenuBarManager::arrowImage(false, 2));
    EXPECT_TRUE(MenuBarManager::arrowImage(true, 2).save(screens + QStringLiteral("/arrow_collapsed.png")));
    EXPECT_TRUE(MenuBarManager::arrowImage(false, 2).save(screens + QStringLiteral("/arrow_expanded.png")));
    EXPECT_EQ(manager.arrow()->icons().size(), 2);

    // Collapsed, with the drawer: a click shows it, the next hides it.
    manager.handleArrowClick(QPoint(900, 10));
    EXPECT_TRUE(manager.drawer().isShowing());
    manager.handleArrowClick(QPoint(900, 10));
    EXPECT_FALSE(manager.drawer().isShowing());

    // Expand in place: a click expands, and the bar collapses again after
    // "menuBarAutoCollapse" seconds.
    MenuBarIconSettings::menuBarRevealDrawer.set(false);
    MenuBarIconSettings::menuBarAutoCollapse.set(5);
    manager.handleArrowClick(QPoint(900, 10));
    EXPECT_FALSE(manager.collapsed());
    ASSERT_TRUE(manager.autoTimer().isActive());
    clock.advance(4999);
    manager.autoTimer().check();
    EXPECT_FALSE(manager.collapsed());
    clock.advance(1);
    manager.autoTimer().check();
    EXPECT_TRUE(manager.collapsed());

    // The middle click shows everything, the next collapses again.
    manager.handleRevealClick();
    EXPECT_TRUE(manager.hiddenRevealed());
    EXPECT_FALSE(manager.collapsed());
    manager.handleRevealClick();
    EXPECT_TRUE(manager.collapsed());
    EXPECT_FALSE(manager.hiddenRevealed());

    // "Never": an expansion stays.
    MenuBarIconSettings::menuBarAutoCollapse.set(0);
    manager.handleArrowClick(QPoint(900, 10));
    EXPECT_FALSE(manager.autoTimer().isActive());

    // A right click opens the icons page and changes nothing else.
    QStringList calls;
    StatusPanelLink::shared().link({
        .showMainWindow = [&] { calls << "window"; },
        .navigate = [&](const QString &page) { calls << page; },
        .promptUpdate = {},
        .quit = {},
    });
    const bool collapsed = manager.collapsed();
    emit manager.arrow()->contextMenuRequested(QPoint(900, 10));
    EXPECT_EQ(calls, (QStringList{"window", "menuBarIcons"}));
    EXPECT_EQ(manager.collapsed(), collapsed);
    StatusPanelLink::shared().link({});
}

// The arrow stays up across a change of language; its tooltip follows it.
TEST_F(MenuBarManagerTest, TheArrowsToolTipFollowsTheLanguage)
{
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    MenuBarItems items(connection());
    MenuBarManager manager(items, connection(), &pointer);
    MenuBarIconSettings::menuBarManagerEnabled.set(true);
    manager.start();
    ASSERT_TRUE(manager.isActive());
    const struct
    {
        const char *lang;
        QString text;
    } cases[] = {
        {"en", "Click for tucked-away icons, ⌥-click to also show hidden ones, right-click for settings"},
        {"zh", QString::fromUtf8("点击打开收纳的图标，⌥ 点击连隐藏的也显示，右键打开设置")},
        {"en", "Click for tucked-away icons, ⌥-click to also show hidden ones, right-click for settings"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lang);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.lang));
        EXPECT_EQ(manager.arrow()->toolTipTitle(), QStringLiteral("Pemmo"));
        EXPECT_EQ(manager.arrow()->toolTipText(), c.text);
    }
    manager.stop();
    MenuBarIconSettings::menuBarManagerEnabled.set(false);
}

TEST_F(MenuBarManagerTest, TheDrawerListensForOutsidePressesOnlyWhileShown)
{
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    MenuBarItems items(connection());
    MenuBarDrawer drawer(items, &pointer);
    // Two shows before the first one's window is up, then one hide: no
    // listener is left behind.
    drawer.show(QPoint(900, 10));
    drawer.show(QPoint(900, 10));
    EXPECT_TRUE(pointer.listened());
    drawer.hide();
    EXPECT_FALSE(pointer.listened());
    EXPECT_FALSE(pointer.watching);
    // Hidden during the refresh: the window never comes up for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items.loading(); }, 10000));
    EXPECT_FALSE(drawer.isVisible());

    // An outside press closes a shown drawer.
    drawer.show(QPoint(900, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawer.isVisible(); }, 10000));
    // Nothing tucked away: it says so.
    const QQuickItem *empty = SceneItems::named(drawer.window()->contentItem(), QStringLiteral("drawerEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->property("text").toString(), QStringLiteral("Nothing tucked away yet"));
    // The window is kept: a new language reaches the shown drawer.
    const auto emptyText = [&] {
        const QQuickItem *item = SceneItems::named(drawer.window()->contentItem(), QStringLiteral("drawerEmpty"));
        return item ? item->property("text").toString() : QString();
    };
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    SceneItems::settle();
    EXPECT_EQ(emptyText(), QString::fromUtf8("收纳区还是空的"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    SceneItems::settle();
    EXPECT_EQ(emptyText(), QStringLiteral("Nothing tucked away yet"));
    pointer.at = QPointF(10, 500);
    emit pointer.pressed();
    EXPECT_FALSE(drawer.isVisible());
    EXPECT_FALSE(pointer.listened());
}

TEST(MenuBarDrawerTest, HangsUnderTheArrowInsideTheScreen)
{
    const QRectF screen(0, 0, 1920, 1080);
    const struct
    {
        QPoint anchor;
        QPointF origin;
    } cases[] = {
        {{1500, 12}, {1312, 28}},     // right edge 12 points right of the click
        {{60, 12}, {6, 28}},          // near the left edge: 6 points inside
        {{1915, 12}, {1714, 28}},     // near the right edge
        {{1500, 1070}, {1312, 1020}}, // a tray at the bottom: above it
    };
    for (const auto &c : cases)
        EXPECT_EQ(MenuBarDrawer::origin(c.anchor, QSizeF(200, 34), screen), c.origin) << c.anchor.x();
}

} // namespace
