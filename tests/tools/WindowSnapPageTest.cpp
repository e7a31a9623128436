/*
 * Exercises the window snapping page together with a real WindowSnap that sits on a fake global
 * input and a fake window placement. Most tests load the QML view, act on it with clicks or
 * pointer moves, and compare what it shows with the stored settings and the state of the snapping.
 * The last one skips the page and feeds key and pointer input straight to the snapping to picture
 * its wheel. Settings go through the shared Defaults, so a value must be stored before the view or
 * the snapping that depends on it starts.
 */
#include "tools/WindowSnapPage.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "support/FakeGlobalInput.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"
#include "tools/SnapPanels.h"
#include "tools/ToolsSettings.h"
#include "tools/WindowSnap.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void setLanguage(const char *lang)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
}

// A missing item gives a marker text, so the comparison fails with a readable message where a null
// pointer would crash.
QString text(QQuickItem *root, const char *name)
{
    QQuickItem *item = SceneItems::named(root, QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

class WindowSnapPageTest : public ::testing::Test
{
protected:
    WindowSnapPageTest() { setLanguage("en"); }

    // Can return null when the QML fails to load, so callers assert on the result before using it
    // and print the harness's errors.
    QQuickItem *load(WindowSnapPage &page)
    {
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Tools"), QStringLiteral("WindowSnapView"),
                                        {{QStringLiteral("page"), QVariant::fromValue(&page)}}, QSize(900, 620));
        SceneItems::settle();
        return view;
    }

    FakeGlobalInput input;
    FakeWindowPlacement windows;
    // Built from the two fakes above, so they must stay declared before it: members are
    // initialised in that order and destroyed in reverse.
    WindowSnap snap{input, windows};
    ViewHarness harness;
};

} // namespace

// The trigger's choices read whole and stay inside the card in both
// languages, at every text size, in the page of the narrowest window (about
// 620 pt beside the sidebar at the largest text size) and of a wide one.
TEST_F(WindowSnapPageTest, TheTriggerReadsWholeInsideTheCardAtEveryTextSize)
{
    WindowSnapPage page(snap);
    // Two widths, two languages and three text sizes make twelve loads of the view over the same
    // page.
    for (const int width : {620, 900}) {
        for (const char *lang : {"en", "zh"}) {
            for (const double scale : {1.0, 1.15, 1.3}) {
                SCOPED_TRACE(
                    QStringLiteral("%1 x%2 %3 wide").arg(QLatin1String(lang)).arg(scale).arg(width).toStdString());
                setLanguage(lang);
                // Stored before the load, so the view is laid out at this size from the start.
                Defaults::shared().setValue(QStringLiteral("textScale"), scale);
                QQuickItem *view =
                    harness.load(QStringLiteral("Vesk.Tools"), QStringLiteral("WindowSnapView"),
                                 {{QStringLiteral("page"), QVariant::fromValue(&page)}}, QSize(width, 620));
                ASSERT_NE(view, nullptr) << harness.errors().toStdString();
                SceneItems::settle();
                // The picture is thrown away; rendering a frame brings the layout up to date
                // before truncation and positions are read.
                harness.window()->grabWindow();
                QQuickItem *trigger = SceneItems::named(view, QStringLiteral("snapTrigger"));
                ASSERT_NE(trigger, nullptr);
                int labels = 0;
                SceneItems::find(trigger, [&labels](const QQuickItem &item) {
                    if (item.objectName() == QLatin1String("segmentLabel")) {
                        ++labels;
                        EXPECT_FALSE(item.property("truncated").toBool())
                            << item.property("text").toString().toStdString();
                    }
                    return false;
                });
                // An exact count, since the walk above would pass without checking anything if no
                // label were found.
                EXPECT_EQ(labels, 3);
                const QRectF r = trigger->mapRectToScene(QRectF(0, 0, trigger->width(), trigger->height()));
                // The right edge is compared in scene coordinates, with 48 points kept free: at
                // most 572 in the window of 620 and 852 in that of 900.
                EXPECT_LE(r.right(), width - 28 - 20) << "the picker ends at x " << r.right();
            }
        }
    }
    // Removed, not set to 1.0, so later tests find the setting absent again.
    Defaults::shared().remove(QStringLiteral("textScale"));
    setLanguage("en");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(WindowSnapPageTest, TheSwitchStoresItselfAndStartsOrStopsSnapping)
{
    // Absent: off.
    WindowSnapPage page(snap);
    QQuickItem *view = load(page);
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    QQuickItem *toggle = SceneItems::named(view, QStringLiteral("snapSwitch"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->property("checked").toBool());
    // The loop value is the state expected after the click: the first click turns snapping on, the
    // second turns it off. Stored value, snapping and input watching have to change together, with
    // no settling in between.
    for (const bool on : {true, false}) {
        SceneItems::click(harness.window(), *toggle);
        EXPECT_EQ(Defaults::shared().value(QStringLiteral("windowSnapEnabled")), on);
        EXPECT_EQ(snap.isStarted(), on);
        EXPECT_EQ(input.isWatching(), on);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(WindowSnapPageTest, TheTriggerLeadsTheSubtitleAndTheFnNote)
{
    WindowSnapPage page(snap);
    QQuickItem *view = load(page);
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    // The same header item is read again after the trigger and the language change, so its
    // subtitle must update in place.
    QQuickItem *header = SceneItems::named(view, QStringLiteral("snapHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->property("subtitle").toString(), QStringLiteral("Hold fn 🌐, flick the mouse, release to snap"));
    EXPECT_TRUE(SceneItems::named(view, QStringLiteral("snapFnNote")) != nullptr);

    SceneItems::click(harness.window(), view, QStringLiteral("Right Option"));
    // The stored value is an identifier, independent of the label clicked and so of the language.
    EXPECT_EQ(Defaults::shared().value(QStringLiteral("windowSnapTrigger")), QStringLiteral("rightOption"));
    EXPECT_EQ(header->property("subtitle").toString(),
              QStringLiteral("Hold Right Option, flick the mouse, release to snap"));
    EXPECT_EQ(SceneItems::named(view, QStringLiteral("snapFnNote")), nullptr) << "the fn note is hidden";
    setLanguage("zh");
    SceneItems::settle();
    EXPECT_EQ(header->property("subtitle").toString(),
              QString::fromUtf8("按住 右 Option，鼠标往方向一甩，松开窗口就贴过去"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(WindowSnapPageTest, ThePermissionRowFollowsTheTrustWhenThePageIsShown)
{
    struct Case
    {
        bool allowed;
        const char *label;
    };
    const Case cases[] = {{false, "Accessibility access is needed to move windows"},
                          {true, "Accessibility access granted"}};
    for (const Case &c : cases) {
        // Set before the page is built and shown. The test never asks for a refresh, so showing
        // the page must be enough to bring in the current trust.
        input.allowed = c.allowed;
        WindowSnapPage page(snap);
        QQuickItem *view = load(page);
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        EXPECT_EQ(snap.trusted(), c.allowed);
        EXPECT_EQ(text(view, "snapPermissionLabel"), QString::fromLatin1(c.label));
        // This desktop has no settings pane that grants it.
        EXPECT_EQ(SceneItems::named(view, QStringLiteral("snapGrant")), nullptr);
    }
}

TEST_F(WindowSnapPageTest, TheDemoPadShowsTheSectorUnderThePointer)
{
    WindowSnapPage page(snap);
    QQuickItem *view = load(page);
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    QQuickItem *pad = SceneItems::named(view, QStringLiteral("snapDemoPad"));
    ASSERT_NE(pad, nullptr);
    struct Case
    {
        QPointF at; // on the 170-point pad, origin top-left
        SnapAction expect;
    };
    // The middle of the pad is (85, 85). 33 points to its right still means maximize and 34
    // already means right, so the border of the inner zone lies between them. (20, 150) is 65 left
    // and 65 down, an exact diagonal, and gives the bottom left corner.
    const Case cases[] = {
        {{85 + 33, 85}, SnapAction::maximize}, {{85 + 34, 85}, SnapAction::right},  {{10, 85}, SnapAction::left},
        {{85, 10}, SnapAction::top},           {{20, 150}, SnapAction::bottomLeft},
    };
    for (const Case &c : cases) {
        // Mouse events take whole window pixels, so the point on the pad is mapped to the scene
        // and rounded.
        const QPoint at = pad->mapToScene(c.at).toPoint();
        QTest::mouseMove(harness.window(), at);
        SceneItems::settle();
        EXPECT_EQ(page.demo(), c.expect.rawValue()) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(pad->property("selection").toInt(), c.expect.rawValue());
    }
    // Inside the 900 by 620 window but off the pad. The last case left the bottom left sector
    // selected, so reading right afterwards shows that the demo falls back when the pointer
    // leaves.
    QTest::mouseMove(harness.window(), QPoint(880, 600));
    SceneItems::settle();
    EXPECT_EQ(page.demo(), int(SnapAction::right));
    // Trying the sectors on the pad must not move a real window.
    EXPECT_TRUE(windows.placed.isEmpty());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(WindowSnapPageTest, PicturesOfTheWheel)
{
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    // Time moves only through advance(), so how long the trigger is held does not depend on the
    // speed of the machine.
    ManualClock clock;
    Clock::install(&clock);
    ToolsSettings::windowSnapEnabled.set(true);
    // One screen of 800 by 600, so the pointer at (400, 300) starts each shot in its middle.
    snap.setScreensForTesting({{QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600)}});
    snap.start();
    const QString folder = SceneItems::screensDir(QStringLiteral("snap"));
    struct Shot
    {
        const char *name;
        qint64 ms;
        QPointF offset;
    };
    // Time and movement decide the outcome: 200 ms without moving selects nothing, 200 ms and 60
    // points to the left selects left, and 600 ms without moving selects maximize.
    const Shot shots[] = {{"wheel-none", 200, {}}, {"wheel-left", 200, {-60, 0}}, {"wheel-maximize", 600, {}}};
    for (const Shot &shot : shots) {
        input.at = QPointF(400, 300);
        input.modifier(63, 0x800000);
        ASSERT_TRUE(snap.active());
        clock.advance(shot.ms);
        // The first call sees the elapsed time with the pointer still at its start, the second
        // sees the movement.
        snap.track();
        input.at += shot.offset;
        snap.track();
        QQuickWindow *wheel = snap.panels().wheel();
        ASSERT_NE(wheel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wheel));
        SceneItems::settle();
        // The wheel floats over the desktop; the offscreen platform draws
        // windows opaque, so the picture lays its drawing over a plain one.
        const QSharedPointer<QQuickItemGrabResult> drawing = wheel->contentItem()->grabToImage();
        ASSERT_TRUE(drawing);
        // The grab finishes in a later frame, so the event loop has to run until the image is
        // there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !drawing->image().isNull(); }, 10000));
        QImage picture(wheel->size(), QImage::Format_RGB32);
        picture.fill(QColor(QStringLiteral("#8aa4c0")));
        QPainter painter(&picture);
        painter.drawImage(0, 0, drawing->image());
        // The painter must let go of the picture before it is saved.
        painter.end();
        EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + QLatin1String(shot.name) + QStringLiteral(".png")));
        // Letting go of the trigger ends the shot and removes the wheel at once, so the wheel
        // pointer must not be used after this line.
        input.modifier(63, 0);
        EXPECT_EQ(snap.panels().wheel(), nullptr);
    }
    // Three shots but two placements: releasing with nothing selected leaves the window alone.
    EXPECT_EQ(windows.placed.size(), 2) << "left and maximize were placed";
    snap.stop();
    // The clock is a local object, so it is uninstalled before it goes out of scope, and after the
    // snapping that runs on it has stopped.
    Clock::install(nullptr);
}
