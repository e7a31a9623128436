/*
 * Tests the menu bar panel at three depths: the values MenuBarPanel gives, the MenuBarView scene
 * loaded in a harness, and the StatusPanelWindow that puts it on screen. Figures travel from the
 * fakes through SystemMonitor to the panel, while the update line, the advice and the buttons'
 * requests go through the shared StatusPanelLink. Settings go through the shared Defaults, and a
 * changed setting is followed by a settle, a wait or a new load before its effect on the scene is
 * read. The link is shared between tests, so a test that sets an update or an advice withdraws it
 * before it ends.
 */
#include "menubar/MenuBarPanel.h"

#include "menubar/StatusPanelWindow.h"

#include "design/Theme.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/StatusPanelLink.h"
#include "monitor/DevicesModel.h"
#include "monitor/SystemMonitor.h"
#include "support/FakeMachineSensors.h"
#include "support/FakeSystemStatus.h"
#include "support/SceneItems.h"
#include "support/ScriptedAudioOutputs.h"
#include "support/ScriptedBluetooth.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"
#include "tools/QuickToolsModel.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The program's window on screen, once one shows (within 10 s); none else.
QQuickWindow *shownWindow()
{
    QQuickWindow *shown = nullptr;
    // qWaitFor runs the event loop between tries, which a plain loop would not, so the window can
    // come up while this waits.
    QTest::qWaitFor(
        [&] {
            // With several visible windows the last in the list wins, and one that is not a
            // QQuickWindow casts to null. The callers therefore check the result before they use
            // it.
            for (QWindow *w : QGuiApplication::topLevelWindows())
                if (w->isVisible())
                    shown = qobject_cast<QQuickWindow *>(w);
            return shown != nullptr;
        },
        10000);
    return shown;
}

// A temporary home and a machine of fakes with its monitor and its sound and
// Bluetooth devices: what a panel with every section reads.
struct PanelMachine
{
    // Members are made in this order and destroyed in reverse. The home and the fakes come before
    // the monitor, which takes none of them as an argument, so they stand before it starts and
    // until it is gone.
    TempHome home;
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    FakeVolumes volumes;
    SystemMonitor monitor;
    ScriptedAudioOutputs audio;
    ScriptedBluetooth bluetooth;
    // Holds the addresses of the two members above, so it must stay declared after them.
    DevicesModel devices{&audio, &bluetooth};
};

// The switch between two symbols falls at the midpoint of a quarter: 87 is 12 from 75 and 13 from
// 100, so it shows 75, while 88 is 13 from 75 and 12 from 100, so it shows 100. In the same way 12
// falls to 0 and 13 rises to 25. The charging case, 40, gives the full battery with a bolt instead
// of a quarter.
TEST(MenuBarPanelTest, BatterySymbolIsTheNearestQuarter)
{
    const struct
    {
        int percent;
        bool charging;
        const char *symbol;
    } cases[] = {
        {87, false, "battery.75percent"}, {88, false, "battery.100percent"},     {12, false, "battery.0percent"},
        {13, false, "battery.25percent"}, {40, true, "battery.100percent.bolt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MenuBarPanel::batterySymbolFor(c.percent, c.charging), c.symbol) << c.percent;
}

// Goes from the panel's values to the drawn view, then through each mix of simple mode, language
// and text size, and last withdraws the update. The steps build on each other: the checks after
// the loops use the view loaded last, which is the simple one in English at 1.4.
TEST(MenuBarPanelTest, ShowsTheMonitorsFiguresInBothLanguages)
{
    TempHome home;
    ManualClock clock;
    Clock::install(&clock);
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    FakeVolumes volumes;
    sensors.update([](FakeMachineSensors::Figures &f) {
        f.temperature = 47;
        f.battery.level = 87;
        f.battery.onAC = false;
    });
    {
        // The block ends the monitor, the panel and the harness before the clock they ran under is
        // taken away after it.
        SystemMonitor monitor;
        // The open panel watches: every figure is read.
        monitor.setStatusPanelVisible(true);
        // Set up before the tick, so that a signal sent during the tick itself is counted too.
        QSignalSpy applied(&monitor, &SystemMonitor::figuresChanged);
        monitor.tick();
        // Both conditions are needed: the signal shows that new figures came in, and the end of
        // the busy state shows that the reading is over before the panel is asked for them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !applied.isEmpty() && !monitor.busy(); }, 30'000));

        ScriptedAudioOutputs audio;
        ScriptedBluetooth bluetooth;
        DevicesModel devices{&audio, &bluetooth};
        QuickToolsModel tools;
        StatusPanelLink &link = StatusPanelLink::shared();
        // The last field is the page that openAdvice passes on to navigate.
        link.setAdvice(StatusPanelLink::Advice{QStringLiteral("worried"), QStringLiteral("Space is tight"),
                                               QStringLiteral("12 GB free of 256 GB"), true, QStringLiteral("junk")});
        link.setUpdate(QStringLiteral("2.1"));
        MenuBarPanel panel(monitor, &devices, &tools);
        EXPECT_EQ(panel.batteryText(), QStringLiteral("87%"));
        EXPECT_EQ(panel.batterySymbol(), QStringLiteral("battery.75percent"));
        // An ASSERT and not an EXPECT, since at(3) below must not run on a shorter list. The
        // temperature is the fourth ring, and the 47 set in the fake comes out with its degree
        // sign.
        ASSERT_EQ(panel.rings().size(), 4);
        EXPECT_EQ(panel.rings().at(3).toMap().value("value").toString(), QStringLiteral("47°"));

        ViewHarness harness;
        // Returns the root of the view just loaded; callers must take the new pointer after each
        // call and look their items up again from it.
        const auto load = [&] {
            return harness.load("Vesk.Menubar", "MenuBarView",
                                {{"panel", QVariant::fromValue(static_cast<QObject *>(&panel))}}, QSize(320, 720));
        };
        // Walks the full order and keeps the ids whose button is in the view. The result is
        // therefore in toolOrder's sequence whatever the layout, and comparing it tells which
        // buttons are there, not where they stand.
        const auto toolButtons = [&](QQuickItem *view) {
            QStringList names;
            for (const QString &id : MenuBarPanel::toolOrder(false)) {
                if (SceneItems::named(view, QStringLiteral("tool_") + id))
                    names << id;
            }
            return names;
        };
        QQuickItem *view = load();
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        EXPECT_TRUE(SceneItems::named(view, "battery")->isVisible());
        EXPECT_NE(SceneItems::named(view, "updateBanner"), nullptr);
        EXPECT_EQ(toolButtons(view), MenuBarPanel::toolOrder(false));
        // Hovered, the quit button turns red with a white symbol.
        QQuickItem *quit = SceneItems::named(view, QStringLiteral("quitButton"));
        ASSERT_NE(quit, nullptr);
        // A missing symbol gives an invalid colour, which is not equal to white, so the check made
        // under the pointer fails for it.
        const auto symbolColour = [&] {
            const QQuickItem *symbol =
                SceneItems::find(quit, [](const QQuickItem &item) { return item.property("name") == "power"; });
            return symbol ? symbol->property("color").value<QColor>() : QColor();
        };
        EXPECT_NE(symbolColour(), QColor(Qt::white));
        // The point is 12 pixels in from the button's top left corner, turned into scene
        // coordinates because the mouse event is sent to the window.
        QTest::mouseMove(harness.window(), quit->mapToScene(QPointF(12, 12)).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return quit->property("hovered").toBool(); }, 5000));
        EXPECT_EQ(symbolColour(), QColor(Qt::white));
        // Red once its colour change has run.
        const auto fill = [&] {
            // Read anew at each call, since the wait below follows the colour while it changes.
            return quit->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return fill().red() > 150 && fill().green() < 120; }, 5000))
            << fill().name().toStdString();
        QTest::mouseMove(harness.window(), QPoint(5, 700));
        // The window builds its views again when the language changes.
        for (const bool simple : {false, true}) {
            // The settings are written before load(), so that the new view is made with them. The
            // three loops give 2 x 2 x 2 = 8 views.
            Defaults::shared().setValue(QStringLiteral("simpleMode"), simple);
            for (const char *lang : {"zh", "en"}) {
                for (const double scale : {1.0, 1.4}) {
                    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
                    Defaults::shared().setValue(QStringLiteral("textScale"), scale);
                    view = load();
                    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
                    // Every toggle's title reads whole, long ones on two lines;
                    // one without spaces that takes two is broken in its middle,
                    // never with one character left alone on the second line.
                    for (const QString &id : MenuBarPanel::toolOrder(simple)) {
                        QQuickItem *button = SceneItems::named(view, QStringLiteral("tool_") + id);
                        // An id without a button in this view has no title to measure.
                        if (!button)
                            continue;
                        const QQuickItem *title = SceneItems::find(button, [](const QQuickItem &item) {
                            return item.objectName() == QLatin1String("toolTitle");
                        });
                        ASSERT_NE(title, nullptr) << id.toStdString();
                        const QString text = title->property("text").toString();
                        EXPECT_FALSE(title->property("truncated").toBool())
                            << lang << scale << ": " << text.toStdString();
                        // A title that wraps without a space must hold its own line break, so the
                        // text splits into exactly two parts whose lengths differ by at most one.
                        // Five characters as 2 and 3 pass; as 4 and 1 they differ by 3 and fail.
                        if (!text.contains(QLatin1Char(' ')) && title->property("lineCount").toInt() > 1) {
                            const QStringList lines = text.split(QLatin1Char('\n'));
                            ASSERT_EQ(lines.size(), 2) << scale << ": " << text.toStdString();
                            EXPECT_LE(std::abs(lines[0].size() - lines[1].size()), 1) << text.toStdString();
                        }
                    }
                    // The name tells the mix: simple mode in Chinese at 1.4 gives
                    // panel_simple_zh_largest, the full panel in English at 1.0 gives panel_en.
                    SceneItems::savePicture(harness.window(), SceneItems::screensDir(QStringLiteral("menubar")),
                                            QLatin1String(simple ? "panel_simple_" : "panel_") + QLatin1String(lang)
                                                + (scale > 1 ? QLatin1String("_largest") : QLatin1String()));
                }
            }
        }
        Defaults::shared().remove(QStringLiteral("textScale"));
        // The view is still the last one loaded, in simple mode, where just these four tools are
        // left.
        EXPECT_EQ(toolButtons(view), (QStringList{"keepAwake", "darkMode", "cleanKeyboard", "lockScreen"}));
        // No update: no banner, and no gap where it was.
        const qreal withBanner = view->implicitHeight();
        link.setUpdate(std::nullopt);
        SceneItems::settle();
        EXPECT_EQ(SceneItems::named(view, "updateBanner"), nullptr);
        // The column gives its new height when the window polishes, on its
        // next frame, which a busy machine can delay.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->implicitHeight() < withBanner; }, 5000))
            << view->implicitHeight() << " vs " << withBanner;
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
        // The stored mode and the advice are shared with other tests, so both are withdrawn here.
        Defaults::shared().remove(QStringLiteral("simpleMode"));
        link.setAdvice(std::nullopt);
    }
    Clock::install(nullptr);
}

// The rates read as the desktop widgets give them, with their units; the
// longest still fits its cell on one line at the largest text size.
TEST(MenuBarPanelTest, RatesReadWithTheirUnitsAndFitTheirCells)
{
    TempHome home;
    ManualClock clock;
    Clock::install(&clock);
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    FakeVolumes volumes;
    {
        SystemMonitor monitor;
        monitor.setStatusPanelVisible(true);
        ScriptedAudioOutputs audio;
        ScriptedBluetooth bluetooth;
        DevicesModel devices{&audio, &bluetooth};
        MenuBarPanel panel(monitor, &devices);
        const struct
        {
            platform::NetworkTotals totals;
            const char *down;
            const char *up;
        } cases[] = {
            {{0, 0}, "0 B/s", "0 B/s"},
            {{2048, 1'572'864}, "2 KB/s", "1.5 MB/s"},
            {{2048 + 1'023'410'176, 1'572'864}, "976.0 MB/s", "0 B/s"},
        };
        ViewHarness harness;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.down);
            // A second passes before each tick, so the growth in bytes is also the rate per
            // second.
            clock.advance(1000);
            sensors.update([&c](FakeMachineSensors::Figures &f) { f.net = c.totals; });
            // A new spy for each case, so that the signal of the case before cannot end the wait
            // early.
            QSignalSpy applied(&monitor, &SystemMonitor::figuresChanged);
            monitor.tick();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !applied.isEmpty() && !monitor.busy(); }, 30'000));
            EXPECT_EQ(panel.downText(), QString::fromLatin1(c.down));
            EXPECT_EQ(panel.upText(), QString::fromLatin1(c.up));
        }
        // Set after the rates are in and before the view is loaded, so the longest text is laid
        // out at 1.4 from the start.
        Defaults::shared().setValue(QStringLiteral("textScale"), 1.4);
        QQuickItem *view =
            harness.load("Vesk.Menubar", "MenuBarView",
                         {{"panel", QVariant::fromValue(static_cast<QObject *>(&panel))}}, QSize(320, 720));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        // The object name alone does not tell which rate this is, so the text is matched too. The
        // last case's received rate is the one still shown.
        const QQuickItem *value = SceneItems::find(view, [](const QQuickItem &item) {
            return item.objectName() == QLatin1String("rateValue")
                   && item.property("text").toString() == QLatin1String("976.0 MB/s");
        });
        ASSERT_NE(value, nullptr);
        EXPECT_FALSE(value->property("truncated").toBool());
        // The half pixel allows for text widths that are not whole numbers.
        EXPECT_LE(value->property("contentWidth").toReal(), value->width() + 0.5);
        // Within its third of the row: the value's row, its column, the cell.
        const QQuickItem *cell = value->parentItem()->parentItem()->parentItem();
        // In the cell's own coordinates the left edge is 0 and the right edge is its width. The
        // three parent steps above follow the nesting of the view, so a change of that nesting
        // must be followed here.
        const QRectF inCell = value->mapRectToItem(cell, QRectF(0, 0, value->width(), value->height()));
        EXPECT_GE(inCell.left(), 0);
        EXPECT_LE(inCell.right(), cell->width());
        Defaults::shared().remove(QStringLiteral("textScale"));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    Clock::install(nullptr);
}

// The panel's window is made once and kept: a change of language must reach
// the texts the panel writes (the tools, the update line) in the open view.
TEST(MenuBarPanelTest, TheKeptViewFollowsTheLanguage)
{
    TempHome home;
    ManualClock clock;
    Clock::install(&clock);
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    FakeVolumes volumes;
    {
        SystemMonitor monitor;
        ScriptedAudioOutputs audio;
        ScriptedBluetooth bluetooth;
        DevicesModel devices{&audio, &bluetooth};
        QuickToolsModel tools;
        StatusPanelLink &link = StatusPanelLink::shared();
        link.setUpdate(QStringLiteral("2.1"));
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        MenuBarPanel panel(monitor, &devices, &tools);
        ViewHarness harness;
        QQuickItem *view =
            harness.load("Vesk.Menubar", "MenuBarView",
                         {{"panel", QVariant::fromValue(static_cast<QObject *>(&panel))}}, QSize(320, 720));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        // Looks the items up at each call, so it holds even if the view has replaced them. A
        // missing button or line gives an empty string, which matches no case and shows in the
        // failure which of the two was lost.
        const auto shown = [&] {
            QQuickItem *button = SceneItems::named(view, QStringLiteral("tool_keepAwake"));
            const QQuickItem *title =
                button ? SceneItems::find(
                    button, [](const QQuickItem &item) { return item.objectName() == QLatin1String("toolTitle"); })
                       : nullptr;
            QQuickItem *banner = SceneItems::named(view, QStringLiteral("updateBanner"));
            const QQuickItem *line =
                banner ? SceneItems::find(banner,
                                          [](const QQuickItem &item) {
                                              return item.property("text").toString().contains(QLatin1String("2.1"));
                                          })
                       : nullptr;
            return QStringList{title ? title->property("text").toString() : QString(),
                               line ? line->property("text").toString() : QString()};
        };
        struct Case
        {
            const char *lang;
            QStringList texts;
        };
        // The way back to English is a case of its own, since a text could follow the first change
        // and then stay.
        const Case cases[] = {
            {"en", {"Keep Awake", "Pemmo 2.1 is available"}},
            {"zh", {QString::fromUtf8("保持亮屏"), QString::fromUtf8("Pemmo 2.1 可以更新了")}},
            {"en", {"Keep Awake", "Pemmo 2.1 is available"}},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.lang);
            Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.lang));
            SceneItems::settle();
            EXPECT_EQ(shown(), c.texts);
        }
        link.setUpdate(std::nullopt);
    }
    Clock::install(nullptr);
}

// The panel's window is kept between openings, and the texts its view picks
// for itself (the sound output's caption, the header's help) are read when
// the view is made: the shown window makes them again in a new language.
TEST(MenuBarPanelTest, TheKeptWindowWritesItsOwnTextsInTheNewLanguage)
{
    PanelMachine machine;
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    MenuBarPanel panel(machine.monitor, &machine.devices);
    StatusPanelWindow window(panel);
    window.showAt({8, 17});
    QQuickWindow *shown = shownWindow();
    ASSERT_NE(shown, nullptr);
    // Starts from the window's root item each time, because the view below it is made again on a
    // change and pointers into the old one must not be kept.
    const auto texts = [&] {
        QQuickItem *root = shown->contentItem();
        const QQuickItem *caption = SceneItems::find(root, [](const QQuickItem &item) {
            const QString text = item.property("text").toString();
            // Accepts the caption in either language, so a caption left in the old one is still
            // found and fails by its text.
            return text == QLatin1String("Output") || text == QString::fromUtf8("声音输出");
        });
        QQuickItem *open = SceneItems::named(root, QStringLiteral("openWindowButton"));
        return QStringList{caption ? caption->property("text").toString() : QString(),
                           open ? open->property("help").toString() : QString()};
    };
    const struct
    {
        const char *lang;
        QStringList texts;
    } cases[] = {
        {"zh", {QString::fromUtf8("声音输出"), QString::fromUtf8("打开Pemmo")}},
        {"en", {"Output", "Open Pemmo"}},
        {"zh", {QString::fromUtf8("声音输出"), QString::fromUtf8("打开Pemmo")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lang);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.lang));
        SceneItems::settle();
        EXPECT_EQ(texts(), c.texts);
    }
    // Made again, the content still gives the window its height.
    const QQuickItem *content =
        SceneItems::find(shown->contentItem(), [](const QQuickItem &item) { return item.inherits("QQuickLoader"); });
    ASSERT_NE(content, nullptr);
    EXPECT_NEAR(window.size().height(), content->implicitHeight(), 1);
    window.hide();
}

// The kept window sizes its texts at a new text size too: the product name
// (the brand font) and the rates (a pixel size asked for by number) are read
// when the view is made, as the language is.
TEST(MenuBarPanelTest, TheKeptWindowSizesItsTextsAtTheNewTextSize)
{
    PanelMachine machine;
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.0);
    MenuBarPanel panel(machine.monitor, &machine.devices);
    StatusPanelWindow window(panel);
    window.showAt({8, 17});
    QQuickWindow *shown = shownWindow();
    ASSERT_NE(shown, nullptr);
    const auto sizes = [&] {
        QQuickItem *root = shown->contentItem();
        const QQuickItem *brand = SceneItems::find(
            root, [](const QQuickItem &item) { return item.property("text").toString() == QLatin1String("Pemmo"); });
        const QQuickItem *down = SceneItems::find(
            root, [&](const QQuickItem &item) { return item.property("text").toString() == panel.downText(); });
        // A missing item counts as 0, and Qt gives -1 for a font set in points, so neither can
        // pass for an expected size.
        const auto pixels = [](const QQuickItem *item) {
            return item ? item->property("font").value<QFont>().pixelSize() : 0;
        };
        return std::pair(pixels(brand), pixels(down));
    };
    const struct
    {
        double scale;
        std::pair<int, int> pixels;
    } cases[] = {{1.0, {14, 12}}, {1.4, {20, 17}}, {1.0, {14, 12}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scale);
        Defaults::shared().setValue(QStringLiteral("textScale"), c.scale);
        SceneItems::settle();
        EXPECT_EQ(sizes(), c.pixels);
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
    window.hide();
}

// The buttons' requests, in the order they reach the program.
TEST(MenuBarPanelTest, ButtonsCloseThePanelBeforeTheWindowComesForward)
{
    TempHome home;
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    FakeVolumes volumes;
    SystemMonitor monitor;
    MenuBarPanel panel(monitor, nullptr);
    QStringList calls;
    StatusPanelLink &link = StatusPanelLink::shared();
    link.link({
        .showMainWindow = [&] { calls << "window"; },
        .navigate = [&](const QString &page) { calls << "page " + page; },
        .promptUpdate = [&] { calls << "update"; },
        .quit = [&] { calls << "quit"; },
    });
    QObject::connect(&panel, &MenuBarPanel::closeRequested, &panel, [&] { calls << "close"; });
    // openAdvice has its page from here: diskMap becomes the "page diskMap" entry below.
    link.setAdvice(StatusPanelLink::Advice{QStringLiteral("happy"), QStringLiteral("All good"), QString(), false,
                                           QStringLiteral("diskMap")});
    const struct
    {
        // A pointer to the member function, so that one loop can press each button in turn.
        void (MenuBarPanel::*press)();
        QStringList calls;
    } cases[] = {
        {&MenuBarPanel::openWindow, {"close", "window"}},
        {&MenuBarPanel::openSettings, {"close", "page settings", "window"}},
        {&MenuBarPanel::quit, {"quit"}},
        {&MenuBarPanel::openAdvice, {"close", "page diskMap", "window"}},
        {&MenuBarPanel::openUpdate, {"close", "update", "window"}},
    };
    for (const auto &c : cases) {
        calls.clear();
        (panel.*c.press)();
        EXPECT_EQ(calls, c.calls);
    }
    // The callbacks refer to the local list, so they must be taken out of the shared link before
    // the test returns.
    link.link({});
    link.setAdvice(std::nullopt);
}

TEST(MenuBarPanelTest, TheWindowIsMadeOnceSizedToItsContentAndShownWhereAsked)
{
    PanelMachine machine;
    MenuBarPanel panel(machine.monitor, &machine.devices);
    StatusPanelWindow window(panel);
    // Read before the first showAt: the window must know its size while still hidden, since the
    // place it is shown at is chosen by the caller.
    const QSizeF size = window.size();
    EXPECT_EQ(size.width(), 320);
    EXPECT_GT(size.height(), 100);

    const auto shown = [] {
        QList<QWindow *> list;
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->isVisible())
                list << w;
        }
        return list;
    };
    window.showAt({840, 17});
    // The first showing may take a while and is waited for. The second, further down, is checked
    // at once, as the window must be visible when showAt returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown().size() == 1; }, 10000));
    EXPECT_EQ(shown().first()->position(), QPoint(840, 17));
    window.hide();
    EXPECT_TRUE(shown().isEmpty());
    window.showAt({8, 17});
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown().first()->position(), QPoint(8, 17));
    window.hide();
}

// The window tells when its content grows, so that the panel is placed
// again for its new size.
TEST(MenuBarPanelTest, TheWindowTellsWhenItsContentGrows)
{
    PanelMachine machine;
    MenuBarPanel panel(machine.monitor, &machine.devices);
    StatusPanelWindow window(panel);
    window.showAt({8, 17});
    const QSizeF before = window.size();
    // Listens before the update is set, so no change of size is missed.
    QSignalSpy resized(&window, &StatusPanelWindow::resized);
    StatusPanelLink::shared().setUpdate(QStringLiteral("2.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size().height() > before.height(); }, 5000));
    ASSERT_FALSE(resized.isEmpty());
    // The height may change in more than one step, so only the last signal has to carry the final
    // size.
    EXPECT_EQ(resized.last().at(0).toSizeF(), window.size());
    StatusPanelLink::shared().setUpdate(std::nullopt);
    window.hide();
}

// The panel's own window gives its tooltips the theme's card colours, as the
// main window does (a plain window draws them in the style's fixed pale
// yellow, glaring on a dark theme's panel), in each theme.
TEST(MenuBarPanelTest, TooltipsInThePanelWearTheTheme)
{
    PanelMachine machine;
    QuickToolsModel tools;
    MenuBarPanel panel(machine.monitor, &machine.devices, &tools);
    StatusPanelWindow window(panel);
    window.showAt({40, 20});
    QQuickWindow *shown = nullptr;
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible())
            shown = qobject_cast<QQuickWindow *>(w);
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    // Neighbouring cases use different tools, so each theme's tooltip belongs to another button
    // than the one before it.
    const std::pair<const char *, const char *> cases[] = {
        {"cocoa", "tool_keepAwake"}, {"night", "tool_darkMode"}, {"pemmo", "tool_keepAwake"}};
    for (const auto &[theme, toolName] : cases) {
        Defaults::shared().setValue(QStringLiteral("theme"), QString::fromLatin1(theme));
        SceneItems::settle();
        QQuickItem *tool = SceneItems::named(shown->contentItem(), QString::fromLatin1(toolName));
        ASSERT_NE(tool, nullptr);
        // The pointer first goes to the corner, so that the next move enters the button and starts
        // its hover anew.
        QTest::mouseMove(shown, QPoint(1, 1));
        QTest::mouseMove(shown, tool->mapToScene(QPointF(tool->width() / 2, 10)).toPoint());
        // The tooltip's text and the plate behind it.
        QQuickItem *label = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The tooltip has no object name to look for, so it is known by its shape: a text
                // item lying directly in a popup's item. Class names are compared by their
                // beginning because types made in QML add a suffix to theirs.
                label = SceneItems::find(shown->contentItem(), [](const QQuickItem &item) {
                    return item.isVisible() && item.opacity() > 0.99
                           && QLatin1String(item.metaObject()->className()).startsWith(QLatin1String("QQuickText"))
                           && item.parentItem()
                           && QLatin1String(item.parentItem()->metaObject()->className())
                                  .startsWith(QLatin1String("QQuickPopupItem"));
                });
                return label != nullptr;
            },
            5000))
            << theme;
        // The popup's item is a control, and its plate is that control's background.
        const auto *plate = label->parentItem()->property("background").value<QQuickItem *>();
        ASSERT_NE(plate, nullptr);
        const Palette p = Theme::palette(Theme::current());
        const QColor ground = plate->property("color").value<QColor>();
        // The text colour may be partly transparent, so it is laid over the plate first and the
        // contrast is measured on the colour as seen.
        const QColor ink = Palette::over(label->property("color").value<QColor>(), ground);
        EXPECT_EQ(ground, p.surface) << theme << ": " << ground.name().toStdString();
        EXPECT_GE(Palette::contrastRatio(ink, ground), Palette::kTextContrast) << theme;
        QTest::mouseMove(shown, QPoint(1, 1));
        // Waits until this label is gone, so the search for the next theme cannot find it again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !label->isVisible() || label->opacity() < 0.99; }, 5000));
    }
    Defaults::shared().remove(QStringLiteral("theme"));
    window.hide();
}

} // namespace
