#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include "design/Palette.h"
#include "design/Theme.h"
#include "foundation/Defaults.h"

#include <QAccessible>
#include <QFile>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The button's own squash transform (the second of its two).
QObject *jelly(QQuickItem *button)
{
    QQmlListReference transforms(button, "transform");
    return transforms.count() == 2 ? transforms.at(1) : nullptr;
}

// The button builds its spinner, its shadow and its squash only when it needs
// them; each still shows when it does.
TEST(ButtonTest, SpinnerShadowAndSquashAreMadeWhenNeeded)
{
    TempHome home;
    ViewHarness harness;
    QQuickItem *button = harness.load(QStringLiteral("Vesk.Design"), QStringLiteral("VeskButton"),
                                      {{QStringLiteral("text"), QStringLiteral("Clean")}}, QSize(200, 60));
    ASSERT_NE(button, nullptr) << harness.errors().toStdString();
    // The items of `type` in the button's scene, its content and background among them.
    const auto count = [button](const char *type) {
        int n = 0;
        QList<QQuickItem *> items{button};
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeLast();
            n += QByteArray(item->metaObject()->className()).startsWith(type);
            items += item->childItems();
        }
        return n;
    };
    EXPECT_EQ(count("Spinner"), 0);
    EXPECT_EQ(count("SoftShadow"), 0);
    QObject *squash = jelly(button);
    ASSERT_NE(squash, nullptr);
    EXPECT_EQ(squash->property("squash").value<QObject *>(), nullptr);

    button->setProperty("busy", true);
    button->setProperty("prominent", true);
    SceneItems::settle();
    EXPECT_EQ(count("Spinner"), 1);
    EXPECT_EQ(count("SoftShadow"), 1);

    // A tap squashes the button and it springs back. The squash lasts a
    // fraction of a second: a watcher keeps the lowest scale it passed
    // through, which a busy machine's late polls could miss.
    button->setProperty("busy", false);
    QQmlComponent watcherComponent(&harness.engine());
    watcherComponent.setData("import QtQml\n"
                             "QtObject { property QtObject scale; property real lowest: 1\n"
                             "  readonly property real watched: scale ? scale.yScale : 1\n"
                             "  onWatchedChanged: lowest = Math.min(lowest, watched) }\n",
                             QUrl());
    const std::unique_ptr<QObject> watcher(
        watcherComponent.createWithInitialProperties({{QStringLiteral("scale"), QVariant::fromValue(squash)}}));
    ASSERT_NE(watcher, nullptr) << watcherComponent.errorString().toStdString();
    SceneItems::click(harness.window(), *button);
    EXPECT_NE(squash->property("squash").value<QObject *>(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return watcher->property("lowest").toDouble() < 0.99
                   && qAbs(squash->property("yScale").toDouble() - 1) < 1e-6;
        },
        30000))
        << "lowest " << watcher->property("lowest").toDouble() << ", now " << squash->property("yScale").toDouble();
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A shadow on screen shows its picture: dense under the shape, clear a blur's
// width outside it; when the item grows, the picture is made anew and follows.
TEST(SoftShadowOnScreen, ShowsThePictureAndFollowsTheSize)
{
    TempHome home;
    ViewHarness harness;
    QQuickItem *shadow = harness.load(QStringLiteral("Vesk.Design"), QStringLiteral("SoftShadow"),
                                      {{QStringLiteral("color"), QColor(0, 0, 0, 200)},
                                       {QStringLiteral("radius"), 10},
                                       {QStringLiteral("blur"), 20},
                                       {QStringLiteral("offsetY"), 0}},
                                      QSize(200, 120));
    ASSERT_NE(shadow, nullptr) << harness.errors().toStdString();
    SceneItems::settle();
    // How much darker than the window's own background a point is.
    const auto darkening = [&](const QImage &frame, int x, int y) {
        return qGray(frame.pixel(1, 1)) - qGray(frame.pixel(x, y));
    };
    const QImage before = harness.window()->grabWindow();
    EXPECT_GT(darkening(before, 100, 60), 100);
    EXPECT_GT(darkening(before, 100, 60), darkening(before, 100, 22));
    EXPECT_LE(darkening(before, 100, 1), 2);

    harness.window()->resize(320, 120);
    QTRY_COMPARE_WITH_TIMEOUT(shadow->width(), 320.0, 10000);
    SceneItems::settle();
    const QImage after = harness.window()->grabWindow();
    EXPECT_GT(darkening(after, 250, 60), 100);
    EXPECT_LE(darkening(after, 318, 60), 2);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A shadow away from the window's corner stays under its item when its
// picture is made anew: after a new colour, and while its size moves by
// fractions of a pixel (as a size animation does), each new picture is
// drawn where the item is, and the corner it would be drawn at with the
// item's place left out stays clear.
TEST(SoftShadowOnScreen, ANewPictureIsDrawnWhereTheItemIs)
{
    TempHome home;
    ViewHarness harness;
    QQuickItem *shadow = harness.load(QStringLiteral("Vesk.Design"), QStringLiteral("SoftShadow"),
                                      {{QStringLiteral("color"), QColor(0, 0, 0, 200)},
                                       {QStringLiteral("radius"), 10},
                                       {QStringLiteral("blur"), 10},
                                       {QStringLiteral("offsetY"), 0}},
                                      QSize(300, 200));
    ASSERT_NE(shadow, nullptr) << harness.errors().toStdString();
    SceneItems::settle();
    // From the window's corner: 150,100 to 270,180 (the shape 20 px in from
    // its left and top edges and 20 px wider than them).
    const auto margin = [&](const char *side, double value) {
        EXPECT_TRUE(QQmlProperty(shadow, QStringLiteral("anchors.%1Margin").arg(QLatin1String(side))).write(value));
    };
    margin("left", 150);
    margin("top", 100);
    margin("right", 30);
    margin("bottom", 20);
    SceneItems::settle();
    ASSERT_EQ(shadow->position(), QPointF(150, 100));
    const auto darkening = [&](const QImage &frame, int x, int y) {
        return qGray(frame.pixel(1, 1)) - qGray(frame.pixel(x, y));
    };
    const auto check = [&](const char *step) {
        SceneItems::settle();
        const QImage frame = harness.window()->grabWindow();
        EXPECT_GT(darkening(frame, 210, 140), 100) << step;
        EXPECT_LE(darkening(frame, 60, 40), 2) << step;
        EXPECT_LE(darkening(frame, 30, 30), 2) << step;
    };
    check("placed");
    const struct
    {
        const char *step;
        std::function<void()> change;
    } steps[] = {
        {"a new colour", [&] { shadow->setProperty("color", QColor(0, 0, 0, 190)); }},
        {"a fractional width", [&] { margin("right", 29.5); }},
        {"a fractional height", [&] { margin("bottom", 19.25); }},
    };
    for (const auto &s : steps) {
        s.change();
        check(s.step);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A window of the kit's items, written to `dir` as `name`: the file the view
// tests below load.
QUrl kitWindow(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("import QtQuick\nimport QtQuick.Window\nimport Vesk.Design\n" + body);
    return QUrl::fromLocalFile(file.fileName());
}

} // namespace

// A segmented picker left at its own width shows every label whole at every
// text size, chosen (in the heavier weight) or not.
TEST(SegmentedPickerTest, ItsOwnWidthShowsEveryLabelWhole)
{
    QTemporaryDir dir;
    const QUrl file = kitWindow(
        dir, QStringLiteral("Picker.qml"),
        "Window { width: 700; height: 80\n"
        "  SegmentedPicker { x: 10; y: 10; value: \"eco\"\n"
        "    options: [{ value: \"instant\", label: \"Instant\" }, { value: \"eco\", label: \"Economical\" },\n"
        "              { value: \"paused\", label: \"Paused\" }] } }\n");
    ASSERT_FALSE(file.isEmpty());
    for (const double scale : {1.0, 1.15, 1.3, 1.4}) {
        SCOPED_TRACE(scale);
        Defaults::shared().setValue(QStringLiteral("textScale"), scale);
        ViewHarness harness;
        QQuickWindow *window = harness.loadWindow(file);
        ASSERT_NE(window, nullptr) << harness.errors().toStdString();
        window->grabWindow();
        int labels = 0;
        SceneItems::find(window->contentItem(), [&labels](const QQuickItem &item) {
            if (item.objectName() == QLatin1String("segmentLabel")) {
                ++labels;
                EXPECT_FALSE(item.property("truncated").toBool()) << item.property("text").toString().toStdString();
            }
            return false;
        });
        EXPECT_EQ(labels, 3);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
}

// Choosing a tab sets its title in bold without moving any tab: each keeps
// the place and width it had, at every text size.
TEST(SubTabsTest, ChoosingATabMovesNoTab)
{
    QTemporaryDir dir;
    const QUrl file = kitWindow(dir, QStringLiteral("Tabs.qml"),
                                "Window { width: 1000; height: 80; property alias tabs: tabs\n"
                                "  SubTabs { id: tabs; width: parent.width; selection: \"uninstall\"\n"
                                "    tabs: [{ id: \"uninstall\", title: \"Uninstall\", symbol: \"trash\" },\n"
                                "           { id: \"updates\", title: \"Updates\", symbol: \"arrow.down.circle\" },\n"
                                "           { id: \"extensions\", title: \"Extensions\", symbol: \"puzzlepiece\" },\n"
                                "           { id: \"items\", title: \"Launch Items\", symbol: \"power\" }] } }\n");
    ASSERT_FALSE(file.isEmpty());
    for (const double scale : {1.0, 1.4}) {
        SCOPED_TRACE(scale);
        Defaults::shared().setValue(QStringLiteral("textScale"), scale);
        ViewHarness harness;
        QQuickWindow *window = harness.loadWindow(file);
        ASSERT_NE(window, nullptr) << harness.errors().toStdString();
        auto *tabs = window->property("tabs").value<QQuickItem *>();
        ASSERT_NE(tabs, nullptr);
        // Each tab's left and right edge in the window, in the strip's order.
        const auto edges = [&] {
            window->grabWindow();
            QList<QPair<qreal, qreal>> out;
            SceneItems::find(tabs, [&out](const QQuickItem &item) {
                if (item.property("labelWidth").isValid()) {
                    const QPointF at = item.mapToScene(QPointF(0, 0));
                    out.append({at.x(), at.x() + item.width()});
                }
                return false;
            });
            std::sort(out.begin(), out.end());
            return out;
        };
        const auto first = edges();
        ASSERT_EQ(first.size(), 4);
        for (const char *id : {"updates", "extensions", "items", "uninstall"}) {
            SCOPED_TRACE(id);
            tabs->setProperty("selection", QString::fromLatin1(id));
            EXPECT_EQ(edges(), first);
        }
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
}

// A confirmation holds the keyboard while it is open: the keys go to it, not
// to the item behind it that had them (the sidebar's arrows changed the page
// under an open question), Escape cancels and Return confirms; once it closes,
// the item behind has the keyboard again.
TEST(PemmoDialogTest, HoldsTheKeyboardWhileOpenAndGivesItBack)
{
    TempHome home;
    QTemporaryDir dir;
    const QUrl file = kitWindow(dir, QStringLiteral("Dialog.qml"),
                                "import QtQuick.Controls\n"
                                "ApplicationWindow { width: 700; height: 500; visible: true\n"
                                "  property alias behind: behind\n"
                                "  property alias dialog: dialog\n"
                                "  property int answers: 0\n"
                                "  Item { id: behind; anchors.fill: parent; focus: true; property int arrows: 0\n"
                                "    Keys.onDownPressed: arrows += 1 }\n"
                                "  PemmoDialog { id: dialog; title: \"Remove?\"; confirmTitle: \"Remove\"\n"
                                "    onCancel: { answers -= 1; close() }\n"
                                "    onConfirm: { answers += 1; close() } } }\n");
    ASSERT_FALSE(file.isEmpty());
    ViewHarness harness;
    QQuickWindow *window = harness.loadWindow(file);
    ASSERT_NE(window, nullptr) << harness.errors().toStdString();
    auto *behind = window->property("behind").value<QQuickItem *>();
    QObject *dialog = window->property("dialog").value<QObject *>();
    ASSERT_NE(behind, nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return behind->hasActiveFocus(); }, 5000));

    const struct
    {
        const char *name;
        Qt::Key key;
        int answer;
    } closings[] = {
        {"Escape", Qt::Key_Escape, -1},
        {"Return", Qt::Key_Return, 1},
    };
    for (const auto &closing : closings) {
        SCOPED_TRACE(closing.name);
        window->setProperty("answers", 0);
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 5000));
        EXPECT_TRUE(dialog->property("activeFocus").toBool()) << "the open dialog has the keyboard";
        EXPECT_FALSE(behind->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Down);
        EXPECT_EQ(behind->property("arrows").toInt(), 0) << "no key reaches the item behind the dialog";

        QTest::keyClick(window, closing.key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, 5000));
        EXPECT_EQ(window->property("answers").toInt(), closing.answer);
        SceneItems::settle();
        EXPECT_TRUE(behind->hasActiveFocus()) << "the keyboard is back where it was";
        QTest::keyClick(window, Qt::Key_Down);
        EXPECT_EQ(behind->property("arrows").toInt(), 1);
        behind->setProperty("arrows", 0);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A dialog made for one question is often dropped while still open (the
// review sheet goes with its review session): the keyboard then goes back to
// the item that had it, not to the window as a whole.
TEST(PemmoDialogTest, DroppedWhileOpenGivesTheKeyboardBack)
{
    TempHome home;
    QTemporaryDir dir;
    const QUrl file =
        kitWindow(dir, QStringLiteral("DroppedDialog.qml"),
                  "import QtQuick.Controls\n"
                  "ApplicationWindow { width: 700; height: 500; visible: true\n"
                  "  property Item behind: page.item ? page.item.target : null\n"
                  "  property alias asking: asking\n"
                  "  Loader { id: page; anchors.fill: parent; focus: true\n"
                  "    sourceComponent: Item { property alias target: target\n"
                  "      Item { id: target; focus: true } } }\n"
                  "  Loader { id: asking; anchors.fill: parent; active: false\n"
                  "    sourceComponent: Item { PemmoDialog { title: \"Remove?\"; confirmTitle: \"Remove\"\n"
                  "      Component.onCompleted: open() } } } }\n");
    ASSERT_FALSE(file.isEmpty());
    ViewHarness harness;
    QQuickWindow *window = harness.loadWindow(file);
    ASSERT_NE(window, nullptr) << harness.errors().toStdString();
    auto *behind = window->property("behind").value<QQuickItem *>();
    QObject *asking = window->property("asking").value<QObject *>();
    ASSERT_NE(behind, nullptr);
    ASSERT_NE(asking, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return behind->hasActiveFocus(); }, 5000));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        asking->setProperty("active", true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !behind->hasActiveFocus(); }, 5000)) << "the dialog took the keyboard";
        asking->setProperty("active", false);
        SceneItems::settle();
        EXPECT_TRUE(behind->hasActiveFocus());
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A button that shows only a symbol still has a name for a screen reader: a
// kit button takes its tooltip's, and the preview window's paging arrows are
// named, in both languages.
TEST(ButtonTest, ButtonsShowingOnlyASymbolAreNamed)
{
    TempHome home;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("IconButtons.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "import QtQuick\nimport QtQuick.Controls\nimport Vesk.Design\n"
        "Window {\n"
        "    width: 200; height: 80\n"
        "    VeskButton { objectName: \"undo\"; symbol: \"arrow.uturn.backward\"; ToolTip.text: \"Undo annotation\" }\n"
        "    VeskButton { objectName: \"labelled\"; x: 80; symbol: \"trash\"; text: \"Delete\"; ToolTip.text: "
        "\"Deletes it\" }\n"
        "}\n");
    file.close();
    const auto nameOf = [](QQuickItem *item) {
        QAccessibleInterface *accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
    };
    const auto symbolButton = [](QQuickItem *root, const char *symbol) {
        return SceneItems::find(root, [symbol](const QQuickItem &item) {
            return item.inherits("QQuickAbstractButton") && item.property("symbol").toString() == QLatin1String(symbol);
        });
    };
    Defaults::useMemoryBackend();
    const struct
    {
        const char *language;
        const char *previous, *next;
    } rows[] = {{"en", "Previous", "Next"}, {"zh", "上一个", "下一个"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.language);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(row.language));
        ViewHarness harness;
        QQuickWindow *window = harness.loadWindow(QUrl::fromLocalFile(file.fileName()));
        ASSERT_NE(window, nullptr) << harness.errors().toStdString();
        EXPECT_EQ(nameOf(SceneItems::named(window->contentItem(), QStringLiteral("undo"))),
                  QStringLiteral("Undo annotation"));
        EXPECT_EQ(nameOf(SceneItems::named(window->contentItem(), QStringLiteral("labelled"))),
                  QStringLiteral("Delete"));

        QQuickWindow *preview = harness.loadWindow(QUrl(QStringLiteral("qrc:/Vesk/Design/qml/QuickLookWindow.qml")));
        ASSERT_NE(preview, nullptr) << harness.errors().toStdString();
        EXPECT_EQ(nameOf(symbolButton(preview->contentItem(), "chevron.left")), QString::fromUtf8(row.previous));
        EXPECT_EQ(nameOf(symbolButton(preview->contentItem(), "chevron.right")), QString::fromUtf8(row.next));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    Defaults::shared().remove(QStringLiteral("language"));
}

// A kit window's tooltip wears the current theme each time it shows, also
// when it shows again over the same control after a change of theme (the
// stock tooltip is one shared instance that kept the colours of its first
// showing there).
TEST(ToolTipThemeTest, AToolTipShownAgainWearsTheNewTheme)
{
    TempHome home;
    QTemporaryDir dir;
    const QUrl file = kitWindow(dir, QStringLiteral("TipWindow.qml"),
                                "import QtQuick.Controls\n"
                                "ThemedWindow { width: 300; height: 120; visible: true\n"
                                "  property bool tipShown: false\n"
                                "  property var tip: button.ToolTip.toolTip\n"
                                "  VeskButton { id: button; x: 20; y: 20; text: \"Clean\"\n"
                                "    ToolTip.text: \"Cleans it\"; ToolTip.visible: tipShown } }\n");
    ASSERT_FALSE(file.isEmpty());
    Defaults::shared().setValue(QStringLiteral("theme"), QStringLiteral("cocoa"));
    ViewHarness harness;
    QQuickWindow *window = harness.loadWindow(file);
    ASSERT_NE(window, nullptr) << harness.errors().toStdString();
    for (const char *theme : {"cocoa", "night", "cocoa"}) {
        SCOPED_TRACE(theme);
        Defaults::shared().setValue(QStringLiteral("theme"), QString::fromLatin1(theme));
        SceneItems::settle();
        window->setProperty("tipShown", true);
        auto *tip = window->property("tip").value<QObject *>();
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([tip] { return tip->property("opened").toBool(); }, 5000));
        const auto *plate = tip->property("background").value<QQuickItem *>();
        const auto *label = tip->property("contentItem").value<QQuickItem *>();
        ASSERT_TRUE(plate && label);
        const Palette p = Theme::palette(Theme::current());
        const QColor ground = plate->property("color").value<QColor>();
        EXPECT_EQ(ground, p.surface) << ground.name().toStdString();
        EXPECT_GE(Palette::contrastRatio(Palette::over(label->property("color").value<QColor>(), ground), ground),
                  Palette::kTextContrast);
        window->setProperty("tipShown", false);
        ASSERT_TRUE(QTest::qWaitFor([tip] { return !tip->property("visible").toBool(); }, 5000));
    }
    Defaults::shared().remove(QStringLiteral("theme"));
}

// A button reached with Tab that opens a dialog shows its focus ring again
// when the dialog closes and gives the keyboard back, and when the dialog is
// dropped while open; a button clicked with the mouse shows none.
TEST(PemmoDialogTest, TheKeyboardComesBackWithItsRing)
{
    TempHome home;
    QTemporaryDir dir;
    const QUrl file =
        kitWindow(dir, QStringLiteral("RingDialog.qml"),
                  "import QtQuick.Controls\n"
                  "ApplicationWindow { width: 700; height: 500; visible: true\n"
                  "  property alias button: button\n"
                  "  property alias dialog: dialog\n"
                  "  property alias asking: asking\n"
                  "  property bool drop: false\n"
                  "  VeskButton { id: button; x: 20; y: 20; text: \"Remove\"\n"
                  "    onClicked: drop ? asking.active = true : dialog.open() }\n"
                  "  PemmoDialog { id: dialog; title: \"Remove?\"; confirmTitle: \"Remove\"\n"
                  "    onCancel: close() }\n"
                  "  Loader { id: asking; active: false\n"
                  "    sourceComponent: Item { PemmoDialog { title: \"Remove?\"; confirmTitle: \"Remove\"\n"
                  "      onCancel: asking.active = false; Component.onCompleted: open() } } } }\n");
    ASSERT_FALSE(file.isEmpty());
    ViewHarness harness;
    QQuickWindow *window = harness.loadWindow(file);
    ASSERT_NE(window, nullptr) << harness.errors().toStdString();
    auto *button = window->property("button").value<QQuickItem *>();
    ASSERT_NE(button, nullptr);
    window->requestActivate();

    const struct
    {
        const char *name;
        bool byKeyboard;
        bool dropped;
    } openings[] = {
        {"Tab and Space", true, false},
        {"Tab and Space, dropped while open", true, true},
        {"a click", false, false},
        {"a click, dropped while open", false, true},
    };
    for (const auto &opening : openings) {
        SCOPED_TRACE(opening.name);
        window->setProperty("drop", opening.dropped);
        button->setFocus(false);
        SceneItems::settle();
        if (opening.byKeyboard) {
            QTest::keyClick(window, Qt::Key_Tab);
            ASSERT_TRUE(button->property("visualFocus").toBool());
            QTest::keyClick(window, Qt::Key_Space);
        } else {
            SceneItems::click(window, *button);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !button->hasActiveFocus(); }, 5000)) << "the dialog took the keyboard";
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasActiveFocus(); }, 5000));
        SceneItems::settle();
        EXPECT_EQ(button->property("visualFocus").toBool(), opening.byKeyboard);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The toast keeps to the column it floats over, as the main window binds it
// (its own width where that fits, else the column's), wrapping a long detail
// inside; a message arriving in the empty strip settles its width without
// a binding loop.
TEST(ToastViewTest, KeepsToItsColumnAndWrapsWithoutABindingLoop)
{
    TempHome home;
    QTemporaryDir dir;
    const QUrl file = kitWindow(dir, QStringLiteral("ToastWindow.qml"),
                                "Window { width: 1200; height: 200; property alias toast: toast\n"
                                "  ToastView { id: toast; y: 14; anchors.horizontalCenter: parent.horizontalCenter\n"
                                "    width: Math.min(implicitWidth, parent.width) } }\n");
    ASSERT_FALSE(file.isEmpty());
    const QString longDetail = QStringLiteral("Only 3 GB left on the start-up disk. Open Pemmo to clean up caches, "
                                              "logs and leftovers, or review the large files you no longer need.");
    const struct
    {
        const char *name;
        int columnWidth;
        QString title;
        QString detail;
        bool wraps;
        bool whole; // the detail shows in full (a narrow column may cut it after three lines)
    } cases[] = {
        {"short, wide", 1200, QStringLiteral("Only 15 GB free"), QStringLiteral("Time for a clean-up"), false, true},
        {"short, narrow", 300, QStringLiteral("Only 15 GB free"), QStringLiteral("Time for a clean-up"), false, true},
        {"long, wide", 1200, QStringLiteral("Only 3 GB free"), longDetail, true, true},
        {"long, narrow", 300, QStringLiteral("Only 3 GB free"), longDetail, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ViewHarness harness;
        QQuickWindow *window = harness.loadWindow(file);
        ASSERT_NE(window, nullptr) << harness.errors().toStdString();
        window->resize(c.columnWidth, 200);
        auto *toast = window->property("toast").value<QQuickItem *>();
        ASSERT_NE(toast, nullptr);
        SceneItems::settle();
        toast->setProperty("toast", QVariantMap{{QStringLiteral("id"), QStringLiteral("t1")},
                                                {QStringLiteral("title"), c.title},
                                                {QStringLiteral("detail"), c.detail},
                                                {QStringLiteral("symbol"), QStringLiteral("externaldrive")}});
        SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("toast")),
                                QString::fromLatin1(c.name).replace(QStringLiteral(", "), QStringLiteral("-")));
        const QStringList loops = harness.warnings().filter(QStringLiteral("Binding loop"));
        EXPECT_TRUE(loops.isEmpty()) << loops.join('\n').toStdString();

        EXPECT_LE(toast->width(), c.columnWidth);
        EXPECT_LE(toast->width(), 560 + 32);
        const QQuickItem *title =
            SceneItems::find(toast, [&](const QQuickItem &i) { return i.property("text").toString() == c.title; });
        const QQuickItem *detail =
            SceneItems::find(toast, [&](const QQuickItem &i) { return i.property("text").toString() == c.detail; });
        ASSERT_TRUE(title && detail);
        EXPECT_FALSE(title->property("truncated").toBool());
        EXPECT_EQ(detail->property("lineCount").toInt() > 1, c.wraps) << detail->property("lineCount").toInt();
        if (c.whole)
            EXPECT_FALSE(detail->property("truncated").toBool()) << toast->width();
        // The texts stay inside the card.
        const QRectF card = toast->mapRectToScene(QRectF(16, 0, toast->width() - 32, toast->height()));
        for (const QQuickItem *text : {title, detail}) {
            const QRectF shown = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
            EXPECT_LE(shown.right(), card.right()) << text->property("text").toString().toStdString();
            EXPECT_LE(shown.bottom(), card.bottom()) << text->property("text").toString().toStdString();
        }
    }
}
