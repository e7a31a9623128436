/*
 * Runs Window Snap on fakes: an offset or a rest in the centre picks an action, the action gives a
 * frame, and letting go of the trigger key places the active window there. The first tests call
 * that arithmetic directly. The others use a fixture in which key events go in through a fake
 * input, time moves by a manual clock, and results are read from the panels and from the list of
 * placed frames. A gesture follows one order throughout: start the watch, press the trigger,
 * advance the clock, call track(), then release or cancel.
 */
#include "tools/WindowSnap.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "support/FakeGlobalInput.h"
#include "support/QmlWarnings.h"
#include "tools/SnapPanels.h"
#include "tools/ToolsSettings.h"

#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr quint32 kRightOption = 61, kShift = 56;
constexpr quint32 kOptionFlag = 0x80000, kShiftFlag = 0x20000;

// A 1440 × 900 primary screen with a 25-point bar at the top.
const SnapScreen kPrimary{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};

// The table is indexed by raw value, so its order has to match the enum: counter-clockwise from
// right in 45° steps, with maximize last at 8. An empty optional reads "none".
std::string named(const std::optional<SnapAction> &action)
{
    static const char *const names[] = {"right",      "topRight", "top",         "topLeft", "left",
                                        "bottomLeft", "bottom",   "bottomRight", "maximize"};
    return action ? names[action->rawValue()] : "none";
}

TEST(SnapActionTest, AnOffsetSelectsTheSectorAroundItsAngle)
{
    // Gives an offset 100 long, well outside the radius of 18 used below, so only the angle
    // decides. Here y grows upwards, unlike in Qt's coordinates.
    const auto polar = [](double degrees) {
        const double radians = degrees * std::numbers::pi / 180;
        return std::pair{100 * std::cos(radians), 100 * std::sin(radians)};
    };
    struct Case
    {
        const char *name;
        double dx, dy;
        const char *expect;
    };
    // Each sector is 45° wide and centred on its direction, so right ends at 22.5° and topRight
    // begins there. The two 180° rows differ only in the sign of zero, which turns the angle from
    // 180° to -180°; both have to give left. A negative angle wraps round: -135° is three steps
    // back from right, which is index 5, bottomLeft.
    const Case cases[] = {
        {"17.9 right", 17.9, 0, "none"},
        {"18 right", 18, 0, "right"},
        {"-135°", polar(-135).first, polar(-135).second, "bottomLeft"},
        {"180°", -100, 0, "left"},
        {"-180°", -100, -0.0, "left"},
        {"just above 22.5°", polar(22.51).first, polar(22.51).second, "topRight"},
        {"just below 22.5°", polar(22.49).first, polar(22.49).second, "right"},
        {"-45°: k = -1 kept positive", polar(-45).first, polar(-45).second, "bottomRight"},
        {"straight up", 0, 40, "top"},
        {"centre", 0, 0, "none"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(named(SnapAction::fromOffset(c.dx, c.dy, 18)), c.expect) << c.name;
    // Raw values end at 8, so 9 gives an empty optional and not an action out of range.
    EXPECT_FALSE(SnapAction::fromRawValue(9));
    EXPECT_EQ(named(SnapAction::fromRawValue(8)), "maximize");
}

TEST(SnapActionTest, TargetsInQtCoordinatesFollowTheBottomLeftFrames)
{
    struct Case
    {
        SnapAction action;
        double inset;
        QRectF expect;
    };
    // The inset is taken off all four sides after the screen is divided. The left half of the
    // visible area is (0, 25, 720, 875); 6 points inside it is (6, 31, 708, 863).
    const Case cases[] = {
        // The preview, 6 points inside the target.
        {SnapAction::left, 6, {6, 31, 708, 863}},
        {SnapAction::topRight, 6, {726, 31, 708, 425.5}},
        {SnapAction::maximize, 6, {6, 31, 1428, 863}},
        // The window itself.
        {SnapAction::top, 0, {0, 25, 1440, 437.5}},
        {SnapAction::bottomRight, 0, {720, 462.5, 720, 437.5}},
        {SnapAction::right, 0, {720, 25, 720, 875}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WindowSnap::targetFrame(c.action, kPrimary.visible, 900, c.inset), c.expect)
            << named(c.action) << " inset " << c.inset;
    }
    // The flip is its own inverse, and a screen above the primary one is
    // above its height in the bottom-left frame and negative in Qt's.
    const QRectF upper(0, -1080, 1920, 1080);
    // The new y is the primary height less the rectangle's bottom edge: 900 - (-1080 + 1080) =
    // 900.
    EXPECT_EQ(SnapScreens::flipped(upper, 900), QRectF(0, 900, 1920, 1080));
    EXPECT_EQ(SnapScreens::flipped(SnapScreens::flipped(upper, 900), 900), upper);
    EXPECT_EQ(WindowSnap::targetFrame(SnapAction::left, upper, 900), QRectF(0, -1080, 960, 1080));
}

// Each test gets its own clock, input and windows with the trigger set to Right Option, but the
// snap is not started: a test may change settings or screens first and then calls start() itself.
class WindowSnapTest : public ::testing::Test
{
public:
    WindowSnapTest()
    {
        Clock::install(&clock);
        ToolsSettings::windowSnapEnabled.set(true);
        ToolsSettings::windowSnapTrigger.set(SnapTrigger::rightOption);
        snap.setScreensForTesting({kPrimary});
        input.at = {700, 450};
    }
    ~WindowSnapTest() override { Clock::install(nullptr); }

    void press() { input.modifier(kRightOption, kOptionFlag); }
    // Letting go is the same key code with its flag gone; there is no separate key-up event.
    void release() { input.modifier(kRightOption, 0); }
    // Time passes with the pointer at `dx`, `dy` (Qt's directions) from
    // where the gesture began, one tick at the end.
    void hold(qint64 ms, QPointF offset = {})
    {
        // The offset counts from (700, 450), not from the last position: after {-100, 0}, an
        // offset of {60, -60} puts the pointer at (760, 390).
        input.at = QPointF(700, 450) + offset;
        clock.advance(ms);
        snap.track();
    }

    ManualClock clock;
    FakeGlobalInput input;
    FakeWindowPlacement windows;
    QmlWarnings warnings;
    // Declared after the input and the windows because it is built on them; in the other order it
    // would be handed members not yet constructed, and would outlive them at the end.
    WindowSnap snap{input, windows};
};

} // namespace

TEST_F(WindowSnapTest, AFlickAndReleasePlacesTheActiveWindow)
{
    snap.start();
    ASSERT_TRUE(snap.isStarted());
    press();
    ASSERT_TRUE(snap.active());
    hold(100);
    EXPECT_EQ(snap.panels().wheel(), nullptr) << "the wheel waits 0.15 s";
    // 100 + 51 = 151 ms, just past the wheel's delay of 150 ms.
    hold(51);
    ASSERT_NE(snap.panels().wheel(), nullptr);
    // The wheel is 190 points square and centred on the pointer: 700 - 95 = 605 and 450 - 95 =
    // 355.
    EXPECT_EQ(snap.panels().wheel()->geometry(), QRect(605, 355, 190, 190));
    EXPECT_TRUE(snap.panels().wheel()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(snap.panels().wheel()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    hold(16, {-100, 0});
    EXPECT_EQ(named(snap.selection()), "left");
    ASSERT_NE(snap.panels().preview(), nullptr);
    EXPECT_EQ(snap.panels().previewTarget(), QRect(6, 31, 708, 863));
    // Up and to the right on screen is a negative y in Qt's coordinates.
    hold(16, {60, -60});
    EXPECT_EQ(named(snap.selection()), "topRight");
    release();
    EXPECT_FALSE(snap.active());
    EXPECT_EQ(snap.panels().wheel(), nullptr);
    EXPECT_EQ(snap.panels().preview(), nullptr);
    // The target is 437.5 high and is rounded to 438. Comparing the whole list also shows that the
    // window was placed once only, and not for the earlier selection of left.
    EXPECT_EQ(windows.placed, QList<QRect>({QRect(720, 25, 720, 438)}));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

TEST_F(WindowSnapTest, Resting_in_the_centre_maximizes_only_after_half_a_second)
{
    snap.start();
    struct Step
    {
        qint64 ms;
        QPointF offset;
        const char *expect;
    };
    // From the key going down: 0.5 s in the centre is not enough, 0.51 s is;
    // after a direction the rest starts again from the return.
    const Step steps[] = {{200, {}, "none"},     {300, {}, "none"}, {10, {}, "maximize"}, {100, {30, 0}, "right"},
                          {100, {5, 0}, "none"}, {500, {}, "none"}, {10, {}, "maximize"}, {300, {}, "maximize"}};
    // Running totals: 500 ms is still "none" and 510 ms is "maximize". The return at 710 ms, 5
    // points off but still in the centre, starts a new rest, so 1210 ms is "none" and 1220 ms is
    // "maximize".
    press();
    qint64 elapsed = 0;
    for (const Step &step : steps) {
        hold(step.ms, step.offset);
        elapsed += step.ms;
        EXPECT_EQ(named(snap.selection()), step.expect) << "at " << elapsed << " ms";
    }
    release();
    EXPECT_EQ(windows.placed, QList<QRect>({QRect(0, 25, 1440, 875)}));
}

TEST_F(WindowSnapTest, GesturesThatEndWithoutAPlacement)
{
    struct Case
    {
        const char *name;
        // A plain function pointer, so the lambdas capture nothing and get the fixture as an
        // argument. Null marks the case where Shift is already down with the trigger.
        void (*act)(WindowSnapTest &);
        bool started; // whether a gesture began at all
    };
    const Case cases[] = {
        {"tap under 0.15 s",
         [](WindowSnapTest &t) {
             t.hold(140, {-100, 0});
         },
         true},
        {"release in the centre before the rest", [](WindowSnapTest &t) { t.hold(400); }, true},
        {"Esc on a selection",
         [](WindowSnapTest &t) {
             // After 200 ms at this offset left is selected, so a release would place the window;
             // only the key that follows prevents it.
             t.hold(200, {-100, 0});
             t.input.key();
         },
         true},
        {"another modifier",
         [](WindowSnapTest &t) {
             t.hold(200, {-100, 0});
             t.input.modifier(kShift, kOptionFlag | kShiftFlag);
         },
         true},
        {"Shift held with the trigger", nullptr, false},
    };
    snap.start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One snap serves all cases, and the case before may have left the pointer 100 points to
        // the left.
        input.at = {700, 450};
        if (c.act) {
            press();
        } else {
            input.modifier(kRightOption, kOptionFlag | kShiftFlag);
        }
        EXPECT_EQ(snap.active(), c.started);
        if (c.act)
            c.act(*this);
        // The trigger is let go even after a cancel, since that late release must not place
        // anything either.
        release();
        EXPECT_FALSE(snap.active());
        EXPECT_EQ(snap.panels().wheel(), nullptr);
        EXPECT_EQ(snap.panels().preview(), nullptr);
        EXPECT_TRUE(windows.placed.isEmpty());
    }
}

TEST_F(WindowSnapTest, NothingHappensWhereSnappingMayNotAct)
{
    struct Case
    {
        const char *name;
        void (*arrange)(WindowSnapTest &);
        bool started; // whether the watch is installed
    };
    const Case cases[] = {
        {"full-screen window", [](WindowSnapTest &t) { t.windows.fullScreen = true; }, true},
        {"no active window", [](WindowSnapTest &t) { t.windows.active.reset(); }, true},
        {"safe mode on", [](WindowSnapTest &) { Defaults::shared().setValue(QStringLiteral("safeMode"), true); },
         false},
        {"switch absent", [](WindowSnapTest &) { ToolsSettings::windowSnapEnabled.reset(); }, false},
        {"switch not a truth value",
         [](WindowSnapTest &) { Defaults::shared().setValue(QStringLiteral("windowSnapEnabled"), "yes"); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what an earlier case arranged; 7 merely stands for some active window.
        windows.fullScreen = false;
        windows.active = 7;
        c.arrange(*this);
        FakeGlobalInput keys;
        keys.at = {700, 450};
        WindowSnap other(keys, windows);
        other.setScreensForTesting({kPrimary});
        other.start();
        EXPECT_EQ(other.isStarted(), c.started);
        keys.modifier(kRightOption, kOptionFlag);
        EXPECT_FALSE(other.active());
        // A second in the centre is past the half-second rest, so a gesture begun by mistake would
        // maximize the window on release and show up in the list.
        clock.advance(1000);
        other.track();
        keys.modifier(kRightOption, 0);
        EXPECT_TRUE(windows.placed.isEmpty());
        // The defaults are shared between cases, so safe mode left on would keep the next ones
        // from starting for the wrong reason.
        Defaults::shared().remove(QStringLiteral("safeMode"));
        ToolsSettings::windowSnapEnabled.set(true);
    }
}

TEST_F(WindowSnapTest, TheTriggerFallsBackToFnAndTheTrustIsReadAgain)
{
    Defaults::shared().setValue(QStringLiteral("windowSnapTrigger"), QStringLiteral("capsLock"));
    EXPECT_EQ(snap.trigger(), SnapTrigger::fn);
    // fn's flag alone starts; Right Option no longer does.
    snap.start();
    press();
    EXPECT_FALSE(snap.active());
    release();
    input.modifier(63, 0x800000);
    EXPECT_TRUE(snap.active());
    input.modifier(63, 0);
    EXPECT_FALSE(snap.active());

    // Without trust the watch is installed but no gesture starts; once trust
    // comes the watch is installed again.
    snap.stop();
    // Set before the second snap is built on the same input, and after the first one has stopped,
    // so that the watch seen below belongs to the second alone.
    input.allowed = false;
    WindowSnap untrusted(input, windows);
    EXPECT_FALSE(untrusted.trusted());
    untrusted.start();
    EXPECT_TRUE(untrusted.isStarted());
    EXPECT_FALSE(input.isWatching());
    input.allowed = true;
    // Earlier starts are counted too, so the check is on the difference: refreshTrust() has to
    // start the input exactly once more.
    const int starts = input.starts;
    untrusted.refreshTrust();
    EXPECT_TRUE(untrusted.trusted());
    EXPECT_EQ(input.starts, starts + 1);
    input.modifier(63, 0x800000);
    EXPECT_TRUE(untrusted.active());
    untrusted.stop();
    EXPECT_FALSE(untrusted.active());
    EXPECT_FALSE(input.isWatching());
}

TEST_F(WindowSnapTest, TheScreenUnderThePointerAtKeyDownIsTheTarget)
{
    // A secondary screen above the primary one, and a point on neither.
    const SnapScreen upper{QRectF(0, -1080, 1920, 1080), QRectF(0, -1080, 1920, 1080)};
    snap.setScreensForTesting({kPrimary, upper});
    snap.start();
    struct Case
    {
        QPointF start;
        QRect expect;
    };
    // Each flick goes left, so the expected frame is the left half of the screen chosen at the
    // start. The last point lies on neither screen and falls back to the primary one.
    const Case cases[] = {
        {{700, -500}, QRect(0, -1080, 960, 1080)},
        {{700, 450}, QRect(0, 25, 720, 875)},
        {{3000, 450}, QRect(0, 25, 720, 875)},
    };
    for (const Case &c : cases) {
        windows.placed.clear();
        input.at = c.start;
        press();
        // hold() is no use here because it works from (700, 450). The first track() sees the
        // pointer at rest after the wheel's delay, the second sees the flick.
        clock.advance(200);
        snap.track();
        input.at = c.start + QPointF(-100, 0);
        snap.track();
        release();
        EXPECT_EQ(windows.placed, QList<QRect>({c.expect})) << c.start.x() << "," << c.start.y();
    }
}

TEST_F(WindowSnapTest, ThePreviewGlidesToANewTargetUnlessMotionIsReduced)
{
    snap.start();
    for (const bool reduced : {true, false}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        // Written before the key goes down, so each round runs wholly under one setting.
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), reduced);
        input.at = {700, 450};
        press();
        hold(200, {-100, 0});
        QQuickWindow *preview = snap.panels().preview();
        ASSERT_NE(preview, nullptr);
        // The first preview appears at its target at once in both rounds; only a change of target
        // can glide.
        EXPECT_EQ(preview->geometry(), QRect(6, 31, 708, 863));
        hold(16, {0, -100});
        ASSERT_EQ(snap.panels().preview(), preview) << "moved, not made again";
        const QRect top(6, 31, 1428, 426); // 425.5 high
        EXPECT_EQ(snap.panels().previewTarget(), top);
        if (reduced) {
            EXPECT_EQ(preview->geometry(), top);
        } else {
            EXPECT_NE(preview->geometry(), top) << "it jumped";
            // The glide needs the event loop, which qWaitFor keeps running; the manual clock is
            // not advanced for it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return preview->geometry() == top; }, 5000));
        }
        // Ends the gesture without a placement, so the next round can begin with a new press.
        input.key();
    }
}
