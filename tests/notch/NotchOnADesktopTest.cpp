#include "foundation/Defaults.h"
#include "notch/FileShelf.h"
#include "notch/NotchController.h"
#include "notch/NotchState.h"
#include "notch/ShelfDragSource.h"
#include "platform/windows/Compositing.h"
#include "platform/windows/QtNotchWindows.h"
#include "platform/windows/WindowList.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

// The panel's views on a real desktop: an X server with a window manager,
// which notch_desktop_test.sh starts before it runs these tests alone, with
// the pointer moved by xdotool and another program as the drop target.
// Elsewhere (offscreen) there is no pointer to move.
namespace {

constexpr int kPatience = 30000;

QString number(int value)
{
    return QString::number(value);
}

// Runs xdotool to its end; the views follow the pointer meanwhile.
bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kPatience))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QPoint centreOnScreen(const QQuickItem &item)
{
    return item.mapToGlobal(QPointF(item.width() / 2, item.height() / 2)).toPoint();
}

// What the drop target printed about one drop.
struct Drop
{
    int proposed = -1;
    int action = -1;
    int possible = -1;
    QString urls;
};

std::optional<Drop> lastDrop(const QString &output)
{
    static const QRegularExpression line(
        QStringLiteral("^drop proposed=(\\d+) action=(\\d+) possible=(\\d+) modifiers=\\d+ urls=(.*)$"),
        QRegularExpression::MultilineOption);
    std::optional<Drop> drop;
    for (auto it = line.globalMatch(output); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        drop = Drop{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4)};
    }
    return drop;
}

class NotchOnADesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")
            || qEnvironmentVariableIsEmpty("VESK_NOTCH_DESKTOP"))
            GTEST_SKIP() << "runs on the private desktop of notch_desktop_test.sh";
        // The window manager keeps its lists once it runs.
        ASSERT_TRUE(QTest::qWaitFor([] { return platform::WindowList::shared().windows().has_value(); }, kPatience))
            << "no window manager";
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        state.setHasNotch(false);
    }

    // The open panel's view in a window of its own that has the focus, so
    // the first click reaches it.
    QQuickItem *show()
    {
        QQuickItem *view =
            harness.load(QStringLiteral("Vesk.Notch"), QStringLiteral("NotchView"),
                         {{QStringLiteral("notch"), QVariant::fromValue(static_cast<QObject *>(&state))}}, {600, 440});
        EXPECT_NE(view, nullptr) << harness.errors().toStdString();
        if (!view)
            return nullptr;
        state.setExpanded(true);
        state.setPreview(false);
        state.setContentVisible(true);
        harness.window()->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(harness.window(), kPatience)) << "the panel never got the focus";
        SceneItems::settle();
        return view;
    }

    TempHome home;
    NotchState state;
    ViewHarness harness;
};

TEST_F(NotchOnADesktop, ClickedTabsSwitchThePageTowardsTheTab)
{
    QQuickItem *view = show();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(state.page(), NotchPage::home);
    struct Step
    {
        const char *tab;
        NotchPage page;
        bool forward;
    };
    // Tabs to the right slide forward, tabs to the left back.
    for (const Step &step : {Step{"system", NotchPage::system, true}, Step{"music", NotchPage::music, false},
                             Step{"tools", NotchPage::tools, true}, Step{"shelf", NotchPage::shelf, false},
                             Step{"home", NotchPage::home, false}}) {
        const QString name = QString::fromLatin1(step.tab);
        QQuickItem *tab = SceneItems::named(view, QStringLiteral("notchTab_") + name);
        ASSERT_NE(tab, nullptr) << step.tab;
        const QPoint at = centreOnScreen(*tab);
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), number(at.x()), number(at.y()), QStringLiteral("click"),
                             QStringLiteral("1")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.page() == step.page; }, kPatience))
            << step.tab << " not shown after a click at " << at.x() << "," << at.y();
        EXPECT_EQ(state.forward(), step.forward) << step.tab;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return SceneItems::named(view, QStringLiteral("notchPage_") + name) != nullptr; }, kPatience))
            << step.tab;
    }
}

// Without a compositor the panel's window is cut to what its views draw: a
// menu opened past the notch's shape (the countdown's minutes below the
// chips) is drawn too, and the cut shrinks back once it closes.
TEST_F(NotchOnADesktop, AMenuOpenedPastTheNotchShapeIsPartOfThePanelWindow)
{
    if (platform::compositingActive())
        GTEST_SKIP() << "with a compositor the open panel keeps its whole frame";
    QtNotchWindows layer;
    layer.open(&state);
    layer.placePanel(QRectF(340, 0, 600, 440));
    QQuickWindow *scene = layer.panelScene();
    ASSERT_NE(scene, nullptr);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        Item {
            width: 600
            height: 440
            Rectangle { objectName: "notchFrame"; width: 200; height: 100; color: "black" }
            Menu {
                objectName: "menu"
                x: 150
                y: 90
                MenuItem { text: "5 min" }
                MenuItem { text: "10 min" }
                MenuItem { text: "15 min" }
            }
        }
    )",
                      QUrl());
    std::unique_ptr<QObject> made(component.create());
    auto *root = qobject_cast<QQuickItem *>(made.get());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    root->setParentItem(scene->contentItem());
    layer.raise();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene->isVisible(); }, kPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene->mask().contains(QPoint(100, 50)); }, kPatience));

    QObject *menu = root->findChild<QObject *>(QStringLiteral("menu"));
    ASSERT_NE(menu, nullptr);
    QMetaObject::invokeMethod(menu, "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kPatience));
    // A point of the menu's last item, below and right of the frame.
    const QPoint inMenu(menu->property("x").toInt() + menu->property("width").toInt() - 10,
                        menu->property("y").toInt() + menu->property("height").toInt() - 10);
    ASSERT_GT(inMenu.y(), 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene->mask().contains(inMenu); }, kPatience))
        << "the menu is cut off at " << inMenu.x() << "," << inMenu.y();
    QMetaObject::invokeMethod(menu, "close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scene->mask().contains(inMenu); }, kPatience));
    EXPECT_TRUE(scene->mask().contains(QPoint(100, 50)));
    root->setParentItem(nullptr);
}

TEST_F(NotchOnADesktop, AShelfRowDraggedOntoAnotherProgramArrivesAsACopyAndTheOriginalStays)
{
    const QString targetProgram = qEnvironmentVariable("VESK_FILE_DROP_TARGET");
    ASSERT_FALSE(targetProgram.isEmpty()) << "VESK_FILE_DROP_TARGET names no drop target";
    const QString path = home.makeFile(QStringLiteral("Documents/Report.txt"));
    const QByteArray content("the quarterly numbers\n");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    FileShelf &shelf = FileShelf::shared();
    shelf.clear();
    NotchController::acceptShelfDrop({QUrl::fromLocalFile(path)}, shelf);
    shelf.setNotice(std::nullopt);
    ASSERT_EQ(shelf.count(), 1);
    state.setPage(NotchPage::shelf);
    QQuickItem *view = show();
    ASSERT_NE(view, nullptr);
    QQuickItem *row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (row = SceneItems::named(view, QStringLiteral("shelfRowDrag"))) != nullptr; }, kPatience));

    QProcess target;
    QString output;
    QObject::connect(&target, &QProcess::readyReadStandardOutput,
                     [&] { output += QString::fromLocal8Bit(target.readAllStandardOutput()); });
    target.start(targetProgram);
    static const QRegularExpression ready(QStringLiteral("^ready (-?\\d+) (-?\\d+)$"),
                                          QRegularExpression::MultilineOption);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.match(output).hasMatch(); }, kPatience))
        << "the drop target did not show: " << output.toStdString();
    const QRegularExpressionMatch match = ready.match(output);
    const QPoint to(match.captured(1).toInt(), match.captured(2).toInt());
    const QPoint from = centreOnScreen(*row);
    ASSERT_FALSE(harness.window()->frameGeometry().contains(to)) << "the drop target is under the panel";

    // The modifiers down as each drag starts, asked of the X server.
    QList<Qt::KeyboardModifiers> started;
    auto *source = qobject_cast<ShelfDragSource *>(row);
    ASSERT_NE(source, nullptr);
    QObject::connect(source, &ShelfDragSource::dragStarted,
                     [&] { started << QGuiApplication::queryKeyboardModifiers(); });
    // A plain drag, then the modifiers that ask a file manager to move.
    for (const QString &modifier : {QString(), QStringLiteral("shift"), QStringLiteral("ctrl")}) {
        output.clear();
        // One xdotool run for the whole drag: the drag's own event loop runs
        // from the first move to the drop, and the button comes up meanwhile.
        QStringList drag;
        if (!modifier.isEmpty())
            drag << QStringLiteral("keydown") << modifier;
        drag << QStringLiteral("mousemove") << number(from.x()) << number(from.y()) << QStringLiteral("mousedown")
             << QStringLiteral("1");
        constexpr int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            drag << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove") << number(at.x())
                 << number(at.y());
        }
        drag << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
        if (!modifier.isEmpty())
            drag << QStringLiteral("keyup") << modifier;
        QProcess pointer;
        pointer.start(QStringLiteral("xdotool"), drag);
        const std::string held = modifier.isEmpty() ? std::string("no modifier") : modifier.toStdString();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return pointer.state() == QProcess::NotRunning && lastDrop(output).has_value(); }, kPatience))
            << held << ": no drop; the target printed: " << output.toStdString();
        EXPECT_EQ(pointer.exitCode(), 0) << held;

        const Drop drop = *lastDrop(output);
        EXPECT_EQ(drop.urls, QUrl::fromLocalFile(path).toString()) << held;
        EXPECT_EQ(drop.possible, int(Qt::CopyAction)) << held;
        EXPECT_EQ(drop.proposed, int(Qt::CopyAction)) << held;
        EXPECT_EQ(drop.action, int(Qt::CopyAction)) << held;
        // The modifier really was down when the drag started (a Qt target
        // on X11 hears no modifiers of another program's drag).
        const Qt::KeyboardModifiers expected = modifier == QLatin1String("shift")  ? Qt::ShiftModifier
                                               : modifier == QLatin1String("ctrl") ? Qt::ControlModifier
                                                                                   : Qt::NoModifier;
        ASSERT_EQ(started.size(), 1) << held;
        EXPECT_EQ(int(started.takeFirst()), int(expected)) << held;

        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly)) << held << ": the original is gone";
        EXPECT_EQ(original.readAll(), content) << held;
        EXPECT_EQ(shelf.count(), 1) << held;
    }
    target.kill();
    target.waitForFinished(kPatience);
    shelf.clear();
}

} // namespace
