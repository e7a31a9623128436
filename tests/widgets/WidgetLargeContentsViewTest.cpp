/*
 * Opens desktop widgets filled with invented live values and checks what they draw, by item name,
 * by text geometry and by pixel colour. busy() supplies the values, widget() a configuration, and
 * QuickWidgetDesktop turns that configuration into a window that is looked up again by its id.
 * Language, text scale and live values go in before open(), so a widget is built with them already
 * in place. Defaults and WidgetLiveState are shared objects that outlive a single test, so the
 * tests set the language and values they need themselves. Each test ends by expecting that the
 * harness has collected no warnings.
 */
#include "foundation/Defaults.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"
#include "widgets/DesktopWidgetConfig.h"
#include "widgets/QuickWidgetDesktop.h"
#include "widgets/WidgetLiveState.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr qint64 GB = 1'000'000'000LL;

// Writes to the shared settings, so the choice stays in force after the calling test returns. A
// test that compares texts has to call this first instead of counting on an earlier one.
void useLanguage(const char *language)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
}

// A machine at work: a warm processor, a hot chip, an advice item, a
// battery charging at 15 %, and two minutes of processor history.
WidgetLiveState::Values busy(bool zh)
{
    WidgetLiveState::Values v;
    v.freeBytes = 182'400'000'000LL;
    v.usedFraction = 0.64;
    v.junkScannedOnce = true;
    v.planBytes = 2'340'000'000LL;
    v.hasItem = true;
    v.itemSymbol = QStringLiteral("sparkles");
    v.itemTitle = zh ? QStringLiteral("清理 2.34 GB 缓存") : QStringLiteral("Clean 2.34 GB of caches");
    v.itemDetail = zh ? QStringLiteral("都是缓存，移到废纸篓可撤销") : QStringLiteral("Caches only — goes to Trash");
    v.memoryLevel = 1;
    v.lastCleanText =
        zh ? QStringLiteral("上次清理 昨天 · 腾出 1.2 GB") : QStringLiteral("Last clean-up yesterday · freed 1.2 GB");
    v.totalFreed = 8'700'000'000LL;
    v.battery = 15;
    v.charging = true;
    // A gauge's number and its text are given separately and need not agree: 91° goes with 0.5
    // here. The order matters, because the caption check expects the gauges in this same order. An
    // invalid QColor() means that the entry brings no colour of its own.
    v.gauges = {{"cpu", 0.72, "72%", "CPU", QColor("#ff9500")},
                {"gpu", 0.18, "18%", "GPU", QColor()},
                {"memory", 0.55, "55%", zh ? QStringLiteral("内存") : QStringLiteral("Memory"), QColor()},
                {"temperature", 0.5, "91°", zh ? QStringLiteral("温度") : QStringLiteral("Temp"), QColor("#ff3b30")}};
    v.down = 1'572'864;
    v.up = 20'480;
    // Counts down from 118 to 0 in steps of 2, which gives 60 points with the largest first
    // coordinate in front. The sine keeps the load between 5 and 55. Multiples of 14 (112, 98,
    // down to 0) add 12, so every seventh point is a spike and the curve is not smooth, yet no
    // value exceeds 67.
    for (int s = 118; s >= 0; s -= 2)
        v.chart.append({double(s), 30 + 25 * std::sin(s / 9.0) + (s % 14 == 0 ? 12 : 0)});
    v.activeActions = {QStringLiteral("keepAwake")};
    return v;
}

// Each call makes a new id, so two configurations never share one, while a configuration that is
// kept and opened again keeps its id. Leaving out the actions gives an empty optional, which is
// different from an empty list of actions.
DesktopWidgetConfig widget(WidgetSize size, WidgetKind kind, WidgetStyle style = WidgetStyle::glass,
                           std::optional<QList<NotchAction::Action>> actions = {})
{
    return {QUuid::createUuid(), size, style, {100, 100}, actions, kind};
}

// Gathers the visible items of that name depth first, a parent before its children, so the result
// follows the order of the item tree. QQuickItem::isVisible() also takes the ancestors into
// account, so an item inside a hidden parent is left out although the walk still passes through
// it.
QList<QQuickItem *> all(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> found;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->objectName() == name && item->isVisible())
            found.append(item);
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(window->contentItem());
    return found;
}

// An item that is not found gives a null string, and QString compares that equal to an empty one.
// A label that does not exist and a label without text therefore both match "", which is what the
// case without a battery expects.
QString text(QQuickWindow *window, const char *name)
{
    QQuickItem *item = SceneItems::named(window->contentItem(), QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
}

} // namespace

TEST(WidgetLargeContentsViewTest, PicturesOfTheLoadAndTheOverview)
{
    ViewHarness harness;
    QuickWidgetDesktop desktop;
    const DesktopWidgetConfig kinds[] = {widget(WidgetSize::medium, WidgetKind::performance),
                                         widget(WidgetSize::large, WidgetKind::overview),
                                         widget(WidgetSize::large, WidgetKind::performance)};
    for (const char *lang : {"en", "zh"}) {
        useLanguage(lang);
        WidgetLiveState::shared().setValues(busy(QByteArray(lang) == "zh"));
        const QString folder = SceneItems::screensDir(QStringLiteral("widgets/%1").arg(lang));
        // Taken by copy, because the style is changed below while the table must stay as it is.
        // The copy keeps the id, so the four variants of one kind use the same id in turn, and
        // each has to be closed before the next opens. In all, 2 languages × 3 kinds × 2 styles ×
        // 2 looks make 24 pictures.
        for (DesktopWidgetConfig config : kinds) {
            for (WidgetStyle style : {WidgetStyle::glass, WidgetStyle::tinted}) {
                for (bool full : {true, false}) {
                    desktop.setLook(full, false);
                    config.style = style;
                    desktop.open(config);
                    QQuickWindow *window = desktop.window(config.id);
                    ASSERT_TRUE(window);
                    SceneItems::settle();
                    // The file name carries the kind, size, style and look, and the folder carries
                    // the language. Without any one of these parts, a later picture would take the
                    // name of an earlier one.
                    SceneItems::savePicture(window, folder,
                                            QStringLiteral("%1-%2-%3-%4")
                                                .arg(WidgetKinds::rawValue(*config.kind),
                                                     WidgetSizes::rawValue(config.size), WidgetStyles::rawValue(style),
                                                     full ? "full" : "muted"));
                    desktop.close(config.id);
                }
            }
        }
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(WidgetLargeContentsViewTest, GaugesJunkLinesAndBattery)
{
    ViewHarness harness;
    useLanguage("en");
    QuickWidgetDesktop desktop;
    desktop.setLook(true, false);
    // Set before the widgets open and well away from 1.0, so that a value size which wrongly
    // followed the text scale would show: 11.34 would become about 15.88.
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.4);
    // The value inside a gauge keeps 0.27 of its size whatever the text scale.
    const struct
    {
        WidgetSize size;
        // The expected sizes are 0.27 × 42 = 11.34 for the medium widget and 0.27 × 44 = 11.88 for
        // the large one.
        double valueSize;
    } gauges[] = {{WidgetSize::medium, 11.34}, {WidgetSize::large, 11.88}};
    for (const auto &g : gauges) {
        WidgetLiveState::shared().setValues(busy(false));
        const DesktopWidgetConfig config = widget(g.size, WidgetKind::performance);
        desktop.open(config);
        QQuickWindow *window = desktop.window(config.id);
        ASSERT_TRUE(window);
        SceneItems::settle();
        const QList<QQuickItem *> values = all(window, QStringLiteral("metricGauge"));
        // Has to stop the test on a wrong count, since first() below must not be called on an
        // empty list.
        ASSERT_EQ(values.size(), 4);
        EXPECT_DOUBLE_EQ(values.first()->property("valueSize").toDouble(), g.valueSize);
        QStringList captions;
        for (QQuickItem *caption : all(window, QStringLiteral("gaugeCaption")))
            captions.append(caption->property("text").toString());
        EXPECT_EQ(captions, QStringList({"CPU", "GPU", "Memory", "Temp"}));
        desktop.close(config.id);
    }
    // Back to the normal scale before the next part, as the setting is shared and would otherwise
    // carry over into the widgets opened below and into later tests.
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.0);

    // Before the first junk scan only the "freed" line; no battery, no label.
    const struct
    {
        bool scanned;
        std::optional<int> battery;
        QStringList lines;
        const char *batteryText;
    } cases[] = {
        {false, std::nullopt, {"8.7 GB freed"}, ""},
        {true, 15, {"2.34 GB cleanable", "8.7 GB freed"}, "15%"},
    };
    const DesktopWidgetConfig large = widget(WidgetSize::large, WidgetKind::performance);
    for (const auto &c : cases) {
        // Starts from the full set of values and changes just two of them. The 2.34 GB plan and
        // the charging flag stay set in the first case too, so the absent "cleanable" line must
        // come from junkScannedOnce and the absent label from the empty battery value.
        WidgetLiveState::Values v = busy(false);
        v.junkScannedOnce = c.scanned;
        v.battery = c.battery;
        WidgetLiveState::shared().setValues(v);
        desktop.open(large);
        QQuickWindow *window = desktop.window(large.id);
        SceneItems::settle();
        QStringList lines;
        for (QQuickItem *line : all(window, QStringLiteral("junkLine")))
            lines.append(line->property("text").toString());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(text(window, "batteryText"), QString::fromLatin1(c.batteryText));
        // With no battery level there is no symbol to ask about, so its name is checked in the
        // second case alone. There the level is 15 % and charging, and the expected name is still
        // the 100percent one with the bolt; the level itself is checked through the text.
        if (c.battery) {
            EXPECT_EQ(SceneItems::named(window->contentItem(), "batterySymbol")->property("name").toString(),
                      QStringLiteral("battery.100percent.bolt"));
        }
        desktop.close(large.id);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(WidgetLargeContentsViewTest, QuickActionsRunAndShowTheirStates)
{
    ViewHarness harness;
    useLanguage("en");
    QuickWidgetDesktop desktop;
    WidgetLiveState &live = WidgetLiveState::shared();
    live.setValues(busy(false));

    // The same action in both slots makes two buttons, told apart by place.
    desktop.setLook(true, false);
    const DesktopWidgetConfig twice = widget(WidgetSize::large, WidgetKind::overview, WidgetStyle::glass,
                                             QList{NotchAction::clean, NotchAction::clean});
    desktop.open(twice);
    QQuickWindow *window = desktop.window(twice.id);
    ASSERT_TRUE(window);
    SceneItems::settle();
    ASSERT_EQ(all(window, QStringLiteral("quickActionTitle")).size(), 2);

    // A clean marks this widget's buttons until the clean has finished.
    QSignalSpy requested(&live, &WidgetLiveState::actionRequested);
    // Clicks the second of the two equal buttons. The spy has to exist by now, because it records
    // only signals sent after it was made.
    SceneItems::click(window, window->contentItem(), "quickAction1");
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.first().first().value<NotchAction::Action>(), NotchAction::clean);
    // Both titles must have changed although one button was clicked: the mark belongs to the
    // action within this widget, not to the slot.
    for (QQuickItem *title : all(window, QStringLiteral("quickActionTitle")))
        EXPECT_EQ(title->property("text").toString(), QStringLiteral("Cleaning…"));
    SceneItems::click(window, window->contentItem(), "quickAction0"); // disabled meanwhile
    EXPECT_EQ(requested.size(), 1);
    // The test plays the part of whoever ends the clean: it hands back the number that came as the
    // signal's second argument. The title checked afterwards is that of the first button, the one
    // whose click was ignored.
    live.finishAction(requested.first().at(1).toInt());
    SceneItems::settle();
    EXPECT_EQ(all(window, QStringLiteral("quickActionTitle")).first()->property("text").toString(),
              QStringLiteral("Clean"));
    desktop.close(twice.id);

    // A quick tool that is on: white on the accent in full colour, black on
    // near-white on the muted desktop and for a tinted widget.
    const struct
    {
        bool full;
        WidgetStyle style;
        bool onAccent;
    } looks[] = {
        {true, WidgetStyle::glass, true}, {false, WidgetStyle::glass, false}, {true, WidgetStyle::tinted, false}};
    for (const auto &look : looks) {
        desktop.setLook(look.full, false);
        // busy() lists keepAwake among the active actions and not checkup, so slot 0 shows a tool
        // that is on and slot 1 one that is off. The live values set at the top of the test still
        // apply.
        const DesktopWidgetConfig awake = widget(WidgetSize::large, WidgetKind::performance, look.style,
                                                 QList{NotchAction::keepAwake, NotchAction::checkup});
        desktop.open(awake);
        window = desktop.window(awake.id);
        SceneItems::settle();
        QQuickItem *on = SceneItems::named(window->contentItem(), "quickAction0");
        QQuickItem *off = SceneItems::named(window->contentItem(), "quickAction1");
        ASSERT_TRUE(on && off);
        const QColor plate = on->property("color").value<QColor>();
        // Near-white is recognised by full red and green at about 92 % opacity. The margin of 0.01
        // allows for rounding: held in eight bits, 0.92 becomes 235/255, about 0.9216.
        const bool nearWhite = plate.red() == 255 && plate.green() == 255 && std::abs(plate.alphaF() - 0.92) < 0.01;
        EXPECT_EQ(nearWhite, !look.onAccent) << plate.name(QColor::HexArgb).toStdString();
        EXPECT_EQ(on->property("ink").value<QColor>(), look.onAccent ? QColor("white") : QColor("black"));
        // The plate of the tool that is off must stay faint in all three looks, whatever the other
        // plate does.
        EXPECT_LT(off->property("color").value<QColor>().alphaF(), 0.2);
        desktop.close(awake.id);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

namespace {

// The texts a widget shows and the advice card's "Go" pill, each with its
// place in the scene.
QList<QPair<QString, QRectF>> drawnPieces(QQuickItem *root)
{
    QList<QPair<QString, QRectF>> pieces;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        // Returning here drops the whole subtree. That matters for opacity, since opacity() gives
        // only the item's own value: a text in a fully faded parent would still report 1 and be
        // counted.
        if (!item->isVisible() || item->opacity() == 0)
            return;
        // Matches the start of the class name because the QML engine can give an item a generated
        // type name, the C++ class name followed by a suffix. Text input and text edit items match
        // as well. Empty texts are passed over, as they draw nothing that could collide.
        const bool text = QByteArray(item->metaObject()->className()).startsWith("QQuickText")
                          && !item->property("text").toString().isEmpty();
        if (text || item->objectName() == QLatin1String("adviceGo")) {
            const QString name = text ? item->property("text").toString() : item->objectName();
            pieces.append({name, item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))});
        }
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(root);
    return pieces;
}

} // namespace

// With the largest text size, in both languages, every text of the medium
// and large contents stays inside the card, and none is drawn over another
// (the advice card's "Go" pill over the last clean-up line).
TEST(WidgetLargeContentsViewTest, LargeTextStaysInsideTheCard)
{
    ViewHarness harness;
    QuickWidgetDesktop desktop;
    desktop.setLook(true, false);
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.4);
    const DesktopWidgetConfig kinds[] = {
        widget(WidgetSize::medium, WidgetKind::advice), widget(WidgetSize::medium, WidgetKind::performance),
        widget(WidgetSize::large, WidgetKind::overview), widget(WidgetSize::large, WidgetKind::performance)};
    for (const char *lang : {"en", "zh"}) {
        useLanguage(lang);
        WidgetLiveState::shared().setValues(busy(QByteArray(lang) == "zh"));
        for (const DesktopWidgetConfig &config : kinds) {
            desktop.open(config);
            QQuickWindow *window = desktop.window(config.id);
            ASSERT_TRUE(window);
            SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("widgets/%1").arg(lang)),
                                    QStringLiteral("%1-%2-large-text")
                                        .arg(WidgetKinds::rawValue(*config.kind), WidgetSizes::rawValue(config.size)));
            QQuickItem *content = SceneItems::named(window->contentItem(), "widgetContent");
            ASSERT_TRUE(content);
            // Brought into scene coordinates, as are the pieces, so that rectangles from different
            // parents can be compared directly.
            const QRectF inside = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
            const QList<QPair<QString, QRectF>> pieces = drawnPieces(content);
            const std::string where = std::string(lang) + " " + WidgetKinds::rawValue(*config.kind).toStdString() + " "
                                      + WidgetSizes::rawValue(config.size).toStdString();
            for (const auto &[name, rect] : pieces)
                EXPECT_LE(rect.bottom(), inside.bottom() + 1) << where << ": " << name.toStdString();
            // The pill stays on the advice card.
            if (QQuickItem *go = SceneItems::named(content, "adviceGo")) {
                QQuickItem *card = SceneItems::named(content, "adviceCard");
                ASSERT_TRUE(card);
                EXPECT_LE(go->mapRectToScene(QRectF(0, 0, go->width(), go->height())).bottom(),
                          card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).bottom())
                    << where;
            }
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                // Starting at i + 1 takes each pair once and never compares a piece with itself.
                for (qsizetype j = i + 1; j < pieces.size(); ++j) {
                    // Each rectangle loses one point on every side, so neighbours may overlap by
                    // up to two points. Spans 0–20 and 18–40 shrink to 1–19 and 19–39, which only
                    // touch and pass; with 17–40 they would still intersect and fail.
                    const QRectF a = pieces.at(i).second.adjusted(1, 1, -1, -1);
                    const QRectF b = pieces.at(j).second.adjusted(1, 1, -1, -1);
                    // One piece lying wholly within another is accepted, so the pill may enclose
                    // the text on it.
                    const bool nested = a.contains(b) || b.contains(a);
                    EXPECT_TRUE(nested || !a.intersects(b)) << where << ": " << pieces.at(i).first.toStdString()
                                                            << " / " << pieces.at(j).first.toStdString();
                }
            }
            desktop.close(config.id);
        }
    }
    // The scale and the language are shared settings, so both go back to the usual values for the
    // tests that follow.
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.0);
    useLanguage("en");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

namespace {

// How many pixels of the processor chart are drawn in a warm colour (the
// palette's accent), not grey or white.
int warmChartPixels(QQuickWindow *window)
{
    QQuickItem *chart = SceneItems::named(window->contentItem(), "cpuChart");
    // With no chart the result is -1, which fails both kinds of check made on it: it is neither
    // above 50 nor equal to 0. Returning 0 would let a missing chart pass as a white one.
    if (!chart)
        return -1;
    const QImage image = window->grabWindow();
    // The grabbed image is in device pixels, while items are measured in window units. If the
    // image is twice as wide as the window, the point (10, 20) is read at pixel (20, 40). One
    // pixel is read per window unit, so the count does not grow with the display's scale.
    const qreal scale = image.width() / qreal(window->width());
    const QRect area = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height())).toRect();
    int warm = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(int(x * scale), int(y * scale));
            // Grey and white have equal red and blue, a difference of 0, while an orange such as
            // #ff9500 gives 255. The threshold of 60 leaves out faint tints and still counts
            // partly blended edges of the line.
            if (c.red() - c.blue() > 60)
                ++warm;
        }
    }
    return warm;
}

} // namespace

// The chart follows the widget's look at once, without waiting for the next
// sample: the accent in full colour, white on the muted desktop.
TEST(WidgetLargeContentsViewTest, TheChartFollowsTheLook)
{
    ViewHarness harness;
    useLanguage("en");
    QuickWidgetDesktop desktop;
    WidgetLiveState::shared().setValues(busy(false));
    desktop.setLook(true, false);
    const DesktopWidgetConfig config = widget(WidgetSize::large, WidgetKind::performance);
    desktop.open(config);
    QQuickWindow *window = desktop.window(config.id);
    ASSERT_TRUE(window);
    SceneItems::settle();
    EXPECT_GT(warmChartPixels(window), 50);
    // The live values were set once, before the widget opened, and are not touched again, so a
    // change in the pixels must come from the look. Going back to full colour afterwards checks
    // the other direction as well.
    desktop.setLook(false, false);
    SceneItems::settle();
    EXPECT_EQ(warmChartPixels(window), 0);
    desktop.setLook(true, false);
    SceneItems::settle();
    EXPECT_GT(warmChartPixels(window), 50);
    desktop.close(config.id);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}
