/*
 * Drives the widget controller against a fake desktop, a fake window list and a clock moved by
 * hand. Most tests store a list of configurations, call `start`, act, and then compare three
 * things that must agree: the controller's configurations, the saved list and the panels on the
 * fake desktop. Time passes only when a test advances the clock and then fires the due timers,
 * which makes the snap delay and the window watch exact to the millisecond. Slots lie 180 apart,
 * and y grows upwards.
 */
#include "widgets/DesktopWidgetController.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "support/FakeDesktopSession.h"
#include "support/FakeWidgetDesktop.h"
#include "support/FakeWindowList.h"
#include "support/Printers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::ListedWindow;

namespace {

// The screen's visible frame is (0, 0, 1280, 800): the first slot is at
// (8, 612), the one below at (8, 432), the next column at x = 188.
constexpr double top = 612;

// Each call creates a new id, so two widgets with the same size and origin are still told apart.
DesktopWidgetConfig widget(WidgetSize size, QPointF origin, std::optional<WidgetKind> kind = {},
                           WidgetStyle style = WidgetStyle::glass)
{
    return {QUuid::createUuid(), size, style, origin, std::nullopt, kind};
}

// The tests vary only the class, width and type, and the position and height stay the same
// throughout.
ListedWindow window(const QString &windowClass, int width, ListedWindow::Type type = ListedWindow::Type::normal)
{
    ListedWindow w;
    w.windowClass = windowClass;
    w.geometry = QRect(300, 200, width, 400);
    w.type = type;
    return w;
}

class DesktopWidgetControllerTest : public ::testing::Test
{
protected:
    DesktopWidgetControllerTest()
    {
        Clock::install(&clock);
        platform::FrontmostApplication::setForTesting(&front);
    }
    // The body runs before the members are destroyed, so the global clock and front application
    // are reset while the fakes they point to still exist.
    ~DesktopWidgetControllerTest() override
    {
        platform::FrontmostApplication::setForTesting(nullptr);
        Clock::install(nullptr);
    }

    // Has to come before `start`, which is what reads the list.
    static void store(const QList<DesktopWidgetConfig> &configs)
    {
        Defaults::shared().setValue(DesktopWidgetController::key, DesktopWidgetConfig::encodeList(configs));
    }
    // A missing value and an unreadable one both come back as an empty list, so a test that must
    // tell them apart reads the raw bytes instead.
    static QList<DesktopWidgetConfig> stored()
    {
        return DesktopWidgetConfig::decodeList(
                   Defaults::shared().dataValue(DesktopWidgetController::key).value_or(QByteArray()))
            .value_or(QList<DesktopWidgetConfig>{});
    }
    void afterRest()
    {
        // Advancing the clock alone runs nothing. The timers that have become due must be fired as
        // well.
        clock.advance(DesktopWidgetController::snapDelayMs);
        controller.fireDueTimers();
    }

    ManualClock clock;
    FakeFrontmostApplication front;
    FakeWindowList windows;
    FakeWidgetDesktop desktop;
    // Declared last because it is built from `desktop` and `windows`, which must exist before it
    // and outlive it.
    DesktopWidgetController controller{desktop, windows};
};

} // namespace

TEST_F(DesktopWidgetControllerTest, StartMovesTheSecondOfTwoWidgetsOnOneOrigin)
{
    const DesktopWidgetConfig first = widget(WidgetSize::small, {8, top});
    DesktopWidgetConfig second = widget(WidgetSize::small, {8, top});
    const DesktopWidgetConfig apart = widget(WidgetSize::small, {5000, 5000}); // on no screen: stays
    store({first, second, apart});

    controller.start();

    // The first widget in the list keeps the slot and the second moves to the one below, from 612
    // to 432.
    second.origin = QPointF(8, top - 180);
    EXPECT_EQ(controller.configs(), (QList{first, second, apart}));
    EXPECT_EQ(stored(), controller.configs());
    // The panels open at the corrected origins, in list order, not first at the stored ones.
    EXPECT_EQ(desktop.opened, controller.configs());
}

TEST_F(DesktopWidgetControllerTest, AnUnreadableListIsKeptUntilAChangeSetsItAside)
{
    const QByteArray unreadable =
        R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","size":"huge","style":"glass","origin":[8,612]}])";
    Defaults::shared().setValue(DesktopWidgetController::key, unreadable);

    controller.start();
    EXPECT_TRUE(controller.configs().isEmpty());
    // Starting must not write an empty list over data it could not read.
    EXPECT_EQ(Defaults::shared().dataValue(DesktopWidgetController::key), unreadable);
    EXPECT_FALSE(Defaults::shared().contains(DesktopWidgetController::unreadableKey));

    controller.add(WidgetSize::small, WidgetKind::pemmo, WidgetStyle::glass);
    // The first change saves a new list under the normal key, so the old bytes are moved to a key
    // of their own first and nothing is lost.
    EXPECT_EQ(Defaults::shared().dataValue(DesktopWidgetController::unreadableKey), unreadable);
    EXPECT_EQ(stored(), controller.configs());
    ASSERT_EQ(controller.count(), 1);
    EXPECT_EQ(controller.configs().first().origin, QPointF(8, top));
}

TEST_F(DesktopWidgetControllerTest, UpdatesReplaceThePanel)
{
    using NotchAction::Action;
    struct Row
    {
        const char *what;
        DesktopWidgetConfig before;
        // An empty optional leaves that property as it is.
        std::optional<WidgetSize> size;
        std::optional<WidgetStyle> style;
        // The slot and the action go together: the place among the widget's actions and what to
        // put there.
        std::optional<int> slot;
        std::optional<Action> action;
        // What the widget becomes: size, style, origin, actions, kind.
        WidgetSize sizeAfter;
        WidgetStyle styleAfter;
        QPointF originAfter;
        std::optional<QList<Action>> actionsAfter;
        std::optional<WidgetKind> kindAfter;
    };
    // In the second row the origin settles from (560, 442) on the nearest slot at (548, 432), and
    // the stored kind space gives way to advice. In the third a large widget is 360 high, so it
    // must start at 432 to keep its upper edge at 792. In the last the default clean is written
    // out in place 0 so that darkMode can take place 1.
    const Row rows[] = {
        {"style only",
         widget(WidgetSize::small, {188, top}, WidgetKind::space),
         {},
         WidgetStyle::tinted,
         {},
         {},
         WidgetSize::small,
         WidgetStyle::tinted,
         {188, top},
         std::nullopt,
         WidgetKind::space},
        {"small space to medium",
         widget(WidgetSize::small, {560, top - 170}, WidgetKind::space, WidgetStyle::tinted),
         WidgetSize::medium,
         {},
         {},
         {},
         WidgetSize::medium,
         WidgetStyle::tinted,
         {548, top - 180},
         std::nullopt,
         WidgetKind::advice},
        {"absent kind stays absent",
         widget(WidgetSize::small, {548, top}),
         WidgetSize::large,
         {},
         {},
         {},
         WidgetSize::large,
         WidgetStyle::glass,
         {548, top - 180},
         std::nullopt,
         std::nullopt},
        {"slot 1 without actions",
         widget(WidgetSize::large, {548, top - 180}),
         {},
         {},
         1,
         NotchAction::darkMode,
         WidgetSize::large,
         WidgetStyle::glass,
         {548, top - 180},
         QList{NotchAction::clean, NotchAction::darkMode},
         std::nullopt},
    };
    for (const Row &row : rows) {
        // Another widget in the top-left slot, to be kept clear of.
        const DesktopWidgetConfig other = widget(WidgetSize::small, {8, top});
        store({other, row.before});
        // Starting again on the same controller loads the list stored for this row in place of the
        // previous one.
        controller.start();
        // Loading opens panels too, so both records are emptied to leave only what the update
        // does.
        desktop.opened.clear();
        desktop.closed.clear();

        controller.update(row.before.id, row.size, row.style, std::nullopt, row.slot, row.action);

        const DesktopWidgetConfig after{row.before.id,   row.sizeAfter,    row.styleAfter,
                                        row.originAfter, row.actionsAfter, row.kindAfter};
        EXPECT_EQ(controller.config(row.before.id), after) << row.what;
        EXPECT_EQ(stored(), (QList{other, after})) << row.what;
        // Only the changed widget's panel is closed and opened again, and the other widget's panel
        // is left alone.
        EXPECT_EQ(desktop.closed, QList{row.before.id}) << row.what;
        EXPECT_EQ(desktop.opened, QList{after}) << row.what;
    }
}

TEST_F(DesktopWidgetControllerTest, RemoveAllOnNoWidgetsSavesNothing)
{
    controller.start();
    // Removed after the start so that any save by `removeAll` would bring the key back and be
    // noticed.
    Defaults::shared().remove(DesktopWidgetController::key);
    QSignalSpy changed(&controller, &DesktopWidgetController::configsChanged);
    controller.removeAll();
    EXPECT_FALSE(Defaults::shared().contains(DesktopWidgetController::key));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(DesktopWidgetControllerTest, ArrangePacksInListOrderAndSaves)
{
    const DesktopWidgetConfig a = widget(WidgetSize::large, {700, 100});
    const DesktopWidgetConfig b = widget(WidgetSize::small, {900, 100});
    store({a, b});
    controller.start();
    controller.arrange();
    // Packing starts 8 below the top of the 800 high frame, at 792. The large widget takes 360 and
    // lands at 432, and the small one takes the next 180 in the same column and lands at 252.
    EXPECT_EQ(controller.config(a.id)->origin, QPointF(8, 792 - 360));
    EXPECT_EQ(controller.config(b.id)->origin, QPointF(8, 792 - 360 - 180));
    EXPECT_EQ(desktop.panels.value(b.id), QPointF(8, 792 - 360 - 180));
    EXPECT_EQ(stored(), controller.configs());
}

TEST_F(DesktopWidgetControllerTest, ADroppedWidgetSnapsOnceThePointerRestsWithTheButtonUp)
{
    const DesktopWidgetConfig still = widget(WidgetSize::small, {8, top});
    const DesktopWidgetConfig moving = widget(WidgetSize::small, {8, top - 180});
    store({still, moving});
    controller.start();

    // Dropped half over the other one, nearer the slot to its right.
    desktop.pressed = true;
    // The x of 110 is 102 from the column at 8 but only 78 from the one at 188, and the slot at
    // (8, 612) is taken anyway.
    controller.setFrameOrigin({110, top - 20}, moving.id);
    // One millisecond short of the delay, so nothing is due yet. The full rest that follows makes
    // the timer fire while the button is still down.
    clock.advance(DesktopWidgetController::snapDelayMs - 1);
    controller.fireDueTimers();
    afterRest();
    // Held still under the button: no snap.
    EXPECT_EQ(controller.config(moving.id)->origin, QPointF(8, top - 180));
    // The panel stays where the pointer left it, while the configuration keeps the old slot until
    // a snap succeeds.
    EXPECT_EQ(desktop.panels.value(moving.id), QPointF(110, top - 20));

    // A check that finds the button down starts another wait, so holding for longer still changes
    // nothing.
    afterRest();
    EXPECT_EQ(controller.config(moving.id)->origin, QPointF(8, top - 180));

    // Let go without a move: the rest after the release snaps.
    desktop.pressed = false;
    // The wait runs from the last check under the button, so the snap comes exactly one full delay
    // after it and not at the release.
    clock.advance(DesktopWidgetController::snapDelayMs - 1);
    controller.fireDueTimers();
    EXPECT_EQ(controller.config(moving.id)->origin, QPointF(8, top - 180));
    clock.advance(1);
    controller.fireDueTimers();
    EXPECT_EQ(controller.config(moving.id)->origin, QPointF(188, top));
    EXPECT_EQ(desktop.panels.value(moving.id), QPointF(188, top));
    EXPECT_EQ(desktop.glides, QList{moving.id});
    EXPECT_EQ(stored(), controller.configs());

    // The glide's own move snaps again, to the same place, without moving.
    afterRest();
    EXPECT_EQ(desktop.glides, QList{moving.id});

    // A widget removed while its snap waits is left alone.
    controller.setFrameOrigin({400, 300}, moving.id);
    // The snap timer is still pending at this point. When it fires it must cope with an id that no
    // longer exists and must not save that widget again.
    controller.remove(moving.id);
    afterRest();
    EXPECT_EQ(stored(), QList{still});
}

TEST_F(DesktopWidgetControllerTest, FullColourOnlyWhileTheDesktopIsInFront)
{
    struct Row
    {
        const char *what;
        std::optional<ListedWindow> active;
        bool listAvailable;
        QList<ListedWindow> list;
        bool fullColor;
    };
    const ListedWindow editor = window("Gedit", 800);
    // A file manager window counts as an open folder only when it is wider than 100, and then it
    // mutes the widgets even if it is not the active one. The desktop's own window is exempt by
    // its type despite its width of 1280. Another program mutes them only while it is active, as
    // the first and last rows show.
    const Row rows[] = {
        {"desktop active, no window", std::nullopt, true, {editor}, true},
        {"the desktop's own window",
         window("Pcmanfm", 1280, ListedWindow::Type::desktop),
         true,
         {window("Pcmanfm", 1280, ListedWindow::Type::desktop)},
         true},
        {"file manager window 100 wide", window("Thunar", 100), true, {window("Thunar", 100)}, true},
        {"file manager window 101 wide", window("Thunar", 101), true, {window("Thunar", 101)}, false},
        {"a file manager window behind the desktop", std::nullopt, true, {window("org.gnome.Nautilus", 600)}, false},
        {"no window list", std::nullopt, false, {}, true},
        {"another program", editor, true, {editor}, false},
    };
    for (const Row &row : rows) {
        // No list at all is passed as an empty optional, which is different from a list with no
        // windows in it.
        const std::optional<QList<ListedWindow>> list = row.listAvailable ? std::optional(row.list) : std::nullopt;
        EXPECT_EQ(DesktopWidgetController::fullColorFor(row.active, list), row.fullColor) << row.what;
    }
}

TEST_F(DesktopWidgetControllerTest, TheWatchNoticesAWindowOpenedOnTheDesktop)
{
    controller.start();
    EXPECT_TRUE(controller.fullColor());
    EXPECT_TRUE(controller.watching());

    // The list changes without any signal to the controller, so only the next tick of the watch
    // can discover it.
    windows.list = {window("Nemo", 700)};
    clock.advance(DesktopWidgetController::watchIntervalMs);
    controller.fireDueTimers();
    EXPECT_FALSE(controller.fullColor());
    windows.list.clear();
    clock.advance(DesktopWidgetController::watchIntervalMs);
    controller.fireDueTimers();
    // The watch kept running while the colour was muted. If it stopped then, closing the window
    // would go unnoticed.
    EXPECT_TRUE(controller.fullColor());

    // Another program comes to the front: muted at once, and the watch stops.
    windows.active = window("Gedit", 800);
    front.bringToFront("org.gnome.gedit");
    EXPECT_FALSE(controller.fullColor());
    EXPECT_FALSE(controller.watching());
}
