#include "foundation/Defaults.h"
#include "platform/windows/WindowList.h"
#include "support/Printers.h"
#include "support/SceneItems.h"
#include "widgets/DesktopWidgetController.h"
#include "widgets/WidgetGallery.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QTest>
#include <gtest/gtest.h>

// The widgets on a real desktop: an X server with a window manager, which
// widgets_desktop_test.sh starts before it runs this test alone. Elsewhere
// (offscreen) it has nothing to look at.
namespace {

using platform::ListedWindow;

// The stacking list's windows of this process and the index of the one
// `id` names, bottom first.
struct Stack
{
    QList<ListedWindow> ours;
    qsizetype indexOf(quint32 id) const
    {
        for (qsizetype i = 0; i < ours.size(); ++i) {
            if (ours.at(i).id == id)
                return i;
        }
        return -1;
    }
};

Stack ourWindows()
{
    Stack stack;
    for (const ListedWindow &window : platform::WindowList::shared().windows().value_or(QList<ListedWindow>{})) {
        if (window.pid == QCoreApplication::applicationPid())
            stack.ours.append(window);
    }
    return stack;
}

bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // The panels must follow the pointer meanwhile: the event loop runs.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::optional<QPointF> storedOrigin(const QUuid &id)
{
    const auto list = DesktopWidgetConfig::decodeList(
        Defaults::shared().dataValue(DesktopWidgetController::key).value_or(QByteArray()));
    for (const DesktopWidgetConfig &config : list.value_or(QList<DesktopWidgetConfig>{})) {
        if (config.id == id)
            return config.origin;
    }
    return std::nullopt;
}

} // namespace

TEST(WidgetsOnADesktop, StoredWidgetsComeBackBelowWindowsAndADragSnapsToAFreeSlot)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("VESK_WIDGETS_DESKTOP"))
        GTEST_SKIP() << "runs on the private desktop of widgets_desktop_test.sh";
    // The window manager keeps its lists once it runs.
    ASSERT_TRUE(QTest::qWaitFor([] { return platform::WindowList::shared().windows().has_value(); }, 30000))
        << "no window manager";

    const double height = QGuiApplication::primaryScreen()->geometry().height();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The first two slots: 8 points in from the visible frame's top left.
    const double top = height - available.y() - 8 - 180;
    const DesktopWidgetConfig first{
        QUuid::createUuid(), WidgetSize::small, WidgetStyle::glass, {available.x() + 8.0, top}, {}, {}};
    const DesktopWidgetConfig second{
        QUuid::createUuid(), WidgetSize::small, WidgetStyle::tinted, {available.x() + 8.0, top - 180}, {},
        WidgetKind::pemmo};
    Defaults::shared().setValue(DesktopWidgetController::key, DesktopWidgetConfig::encodeList({first, second}));

    // An ordinary window over a corner of the first widget, away from the drag.
    QRasterWindow normal;
    normal.setTitle(QStringLiteral("An ordinary window"));
    normal.setGeometry(available.x(), available.y(), 60, 100);
    normal.show();

    DesktopWidgetController &controller = DesktopWidgetController::shared();
    controller.start();
    ASSERT_EQ(controller.count(), 2);

    // Both panels listed below the ordinary window, kept below, on every
    // workspace, out of the task bar and the pager.
    const quint32 normalId = quint32(normal.winId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ourWindows().ours.size() == 3; }, 30000))
        << ourWindows().ours.size() << " windows of ours";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const Stack stack = ourWindows();
            int below = 0;
            for (const ListedWindow &window : stack.ours) {
                if (window.id != normalId && window.below && window.sticky && window.skipTaskbar && window.skipPager
                    && stack.indexOf(window.id) < stack.indexOf(normalId))
                    ++below;
            }
            return below == 2;
        },
        30000))
        << "the panels are not kept below the ordinary window";

    // Drag the second widget by its middle so that it half covers the first,
    // nearer the slot to the right of the first, and let go.
    const QPoint grab(int(available.x() + 8 + 90), int(height - (top - 180) - 90));
    const QPoint drop = grab + QPoint(100, -150);
    ASSERT_TRUE(xdotool({"mousemove", QString::number(grab.x()), QString::number(grab.y()), "mousedown", "1"}));
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = grab + (drop - grab) * step / 10;
        ASSERT_TRUE(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}));
    }
    ASSERT_TRUE(xdotool({"mouseup", "1"}));

    // 0.35 s after the release it snaps to the free slot nearest the drop,
    // and the stored list holds it there.
    const QPointF slot(available.x() + 8 + 180, top);
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedOrigin(second.id) == slot; }, 30000))
        << "stored at " << storedOrigin(second.id).value_or(QPointF(-1, -1)).x() << ", "
        << storedOrigin(second.id).value_or(QPointF(-1, -1)).y();
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.frameOrigin(second.id) == slot; }, 30000));
    EXPECT_EQ(storedOrigin(first.id), first.origin);

    // A right click opens the widget's menu in a window of its own, whole
    // though the panel is small; a press elsewhere closes it.
    const auto menu = [] {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->objectName() == QLatin1String("widgetMenu") && window->isVisible())
                return window;
        }
        return static_cast<QWindow *>(nullptr);
    };
    const QPoint onFirst(int(available.x() + 8 + 120), int(height - top - 60));
    ASSERT_TRUE(xdotool({"mousemove", QString::number(onFirst.x()), QString::number(onFirst.y()), "click", "3"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu() != nullptr; }, 30000)) << "no menu";
    EXPECT_GE(menu()->height(), 150);
    ASSERT_TRUE(xdotool({"mousemove", "900", "600", "click", "1"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu() == nullptr; }, 30000)) << "the menu stays";
    controller.closeAll();
}

// At the largest text size the gallery's kind cards grow to hold their
// two-line subtitles once the window is up, and the window grows with them
// (the window manager holds it to the sizes it was told): its last line, the
// hint, stays whole inside it, in both languages.
TEST(WidgetsOnADesktop, TheGalleryGrowsToHoldItsHintAtTheLargestTextSize)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("VESK_WIDGETS_DESKTOP"))
        GTEST_SKIP() << "runs on the private desktop of widgets_desktop_test.sh";
    ASSERT_TRUE(QTest::qWaitFor([] { return platform::WindowList::shared().windows().has_value(); }, 30000))
        << "no window manager";
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.4);
    const struct
    {
        const char *lang;
        const char *hint;
    } cases[] = {
        {"zh", "单击小组件打开对应页面，按住可以拖动，右键可以编辑或移除。"},
        {"en", "Click a widget to open its page, drag to move, right-click to edit or remove."},
    };
    WidgetGallery &gallery = WidgetGallery::shared();
    for (const auto &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.lang));
        gallery.show();
        ASSERT_TRUE(gallery.window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(gallery.window()));
        SceneItems::settle();
        QQuickItem *hint = SceneItems::findItem(gallery.window()->contentItem(), QString::fromUtf8(c.hint));
        ASSERT_TRUE(hint) << c.lang;
        const double bottom = hint->mapRectToScene(QRectF(0, 0, hint->width(), hint->height())).bottom();
        EXPECT_TRUE(QTest::qWaitFor([&] { return bottom + 20 <= gallery.window()->height(); }, 5000))
            << c.lang << ": the hint ends at " << bottom << " in a window " << gallery.window()->height() << " high";
        gallery.window()->close();
    }
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.0);
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
}
