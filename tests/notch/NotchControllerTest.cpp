/*
 * Drives a notch controller on fake windows, a fake pointer and a manual clock, so that its waits
 * are exact to the millisecond. A test puts the pointer somewhere, calls the controller or emits a
 * signal of a fake, moves time with advance() and then reads the controller's state and timers.
 * The controller has to be started before hovers, peeks and expand() have an effect; open() does
 * that and expands the panel. The periodic ticks do not run by themselves here, so tests call
 * evaluateCollapse() and dragWakeTick() by hand.
 */
#include "notch/NotchController.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "notch/NotchGeometry.h"
#include "notch/NotchSettings.h"
#include "support/FakeNotchSurface.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A 1440 × 900 display without a housing whose top bar is 25 high: the strip
// is 180 × 25, the panel (420, 0, 600, 440), its content 560 × 215.
ScreenInfo plainScreen(double topInset = 25)
{
    ScreenInfo screen;
    screen.frame = QRectF(0, 0, 1440, 900);
    // The inset taken off the top is what the strip's height is derived from: 25 stays 25, while
    // values outside 24 to 40 are clamped.
    screen.available = QRectF(0, topInset, 1440, 900 - topInset);
    return screen;
}

// One point per region on plainScreen(): y 1 is inside the hot zone of height 2, y 200 is within
// the open content, and x 100 lies left of the panel's edge at 420.
const QPointF kOnHotZone{720, 1};
const QPointF kInContent{720, 200};
const QPointF kElsewhere{100, 600};

class NotchControllerTest : public ::testing::Test
{
protected:
    NotchControllerTest()
    {
        // The members, the controller among them, are constructed before this body runs, so the
        // manual clock is in place only from here on and the controller must not be started
        // earlier.
        Clock::install(&clock);
        windows->screenList = {plainScreen()};
    }
    // Runs before the members are destroyed, so the installed pointer is gone before the clock it
    // points to.
    ~NotchControllerTest() override { Clock::install(nullptr); }

    // Time moves in one jump and the active timers are then checked once, in list order. A test
    // that needs a state in between has to advance in parts.
    void advance(qint64 ms)
    {
        clock.advance(ms);
        for (ClockTimer *timer :
             {&notch.hoverTask(), &notch.collapseWork(), &notch.peekTimer(), &notch.reactivateTimer()}) {
            if (timer->isActive())
                timer->check();
        }
    }

    void open()
    {
        notch.start();
        notch.expand(false);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(notch.state()->expanded());
    }

    TempHome home;
    ManualClock clock;
    // The raw pointers are kept to steer the fakes after they have been handed to the controller;
    // the fixture does not delete them.
    FakeNotchWindows *windows = new FakeNotchWindows;
    FakePointer *pointer = new FakePointer;
    FileShelf shelf;
    // Declared last and so destroyed first, while the shelf it was given still exists.
    NotchController notch{windows, pointer, shelf};
};

TEST_F(NotchControllerTest, StartMakesOnePairUnlessSwitchedOffOrInSafeMode)
{
    struct Case
    {
        const char *name;
        bool enabled;
        bool safeMode;
        int starts;
        int pairs;
    };
    // A second start() must not open a second pair, hence two starts and one pair in the first
    // case.
    for (const Case &c : {Case{"twice", true, false, 2, 1}, Case{"notchEnabled off", false, false, 1, 0},
                          Case{"safeMode on", true, true, 1, 0}}) {
        FakeNotchWindows *w = new FakeNotchWindows;
        FileShelf s;
        NotchController controller(w, new FakePointer, s);
        // Set after construction but before start(), so it is start() that has to respect both
        // switches.
        NotchSettings::notchEnabled.set(c.enabled);
        CoreSettings::safeMode.set(c.safeMode);
        for (int i = 0; i < c.starts; ++i)
            controller.start();
        EXPECT_EQ(w->opened, c.pairs) << c.name;
        EXPECT_EQ(controller.hasPanel(), c.pairs > 0) << c.name;
    }
    // The settings outlive this test. The checks above are EXPECTs, which do not return early, so
    // this restoring is reached even after a failure.
    NotchSettings::notchEnabled.set(true);
    CoreSettings::safeMode.set(false);
}

TEST_F(NotchControllerTest, StripHeightFollowsTheTopBarWithinItsLimits)
{
    struct Case
    {
        double inset;
        double height;
    };
    // No inset gives the floor of 24, and 44 is cut to 40. The hot zone keeps its height of 2 and
    // begins at (1440 - 180) / 2 = 630.
    for (const Case &c : {Case{0, 24}, Case{22, 24}, Case{44, 40}}) {
        const NotchGeometry g = geometry(plainScreen(c.inset));
        EXPECT_FALSE(g.hasNotch);
        EXPECT_EQ(g.width, 180);
        EXPECT_EQ(g.height, c.height) << "inset " << c.inset;
        EXPECT_EQ(g.hotRect, QRectF(630, 0, 180, 2)) << "inset " << c.inset;
    }
}

TEST_F(NotchControllerTest, AHousingPlacesTheHotZoneAndPanelAroundIt)
{
    // The left area ends at 100 + 656 = 756 and the right one begins at 956, which leaves a
    // housing 200 wide with its centre at 856. The panel of 600 then starts at 856 - 300 = 556.
    ScreenInfo screen{QRectF(100, 0, 1512, 982), QRectF(100, 38, 1512, 944), 32, QRectF(100, 0, 656, 32),
                      QRectF(956, 0, 656, 32)};
    const NotchGeometry g = geometry(screen);
    ASSERT_TRUE(g.hasNotch);
    EXPECT_EQ(g.centerX, 856);
    // 12 beside the housing and 2 below it.
    EXPECT_EQ(g.hotRect, QRectF(744, 0, 224, 34));
    EXPECT_EQ(panelFrame(screen, g), QRectF(556, 0, 600, 440));

    // Too narrow a housing is none: the strip at the display's centre.
    screen.auxiliaryTopRight = QRectF(956, 0, 800, 32);
    // The two side areas now take 656 + 800 of the width of 1512 and leave 56.
    EXPECT_FALSE(geometry(screen).hasNotch);
    EXPECT_EQ(notchScreen({plainScreen(), screen})->frame, plainScreen().frame);
    // An empty list of displays gives no screen instead of failing.
    EXPECT_FALSE(notchScreen({}));
}

TEST_F(NotchControllerTest, HoverOpensAfterTheDelayOfItsSetting)
{
    struct Case
    {
        int setting;
        int delay;
    };
    // 150 and 500 are taken as they are; 200 is not accepted as a delay and becomes 300.
    for (const Case &c : {Case{150, 150}, Case{500, 500}, Case{200, 300}}) {
        NotchSettings::notchHoverDelay.set(c.setting);
        notch.start();
        // The pointer has to be on the zone when the wait ends as well, since its position is
        // looked at again before opening.
        pointer->at = kOnHotZone;
        notch.beginHover();
        EXPECT_TRUE(notch.state()->hovering());
        advance(c.delay - 1);
        EXPECT_FALSE(notch.state()->expanded()) << c.setting;
        advance(1);
        EXPECT_TRUE(notch.state()->expanded()) << c.setting;
        EXPECT_FALSE(notch.state()->hovering());
        notch.collapse();
    }
}

TEST_F(NotchControllerTest, HoverWaitEndsWithThePointerAwayOrWhenItLeaves)
{
    notch.start();
    pointer->at = kOnHotZone;
    notch.beginHover();
    advance(100);
    // Moving within the zone does not restart the wait.
    notch.hoverMoved();
    // 300 for the whole wait less the 100 that have passed.
    EXPECT_EQ(notch.hoverTask().remainingMs(), 200);
    notch.endHover();
    EXPECT_FALSE(notch.hoverTask().isActive());
    EXPECT_FALSE(notch.state()->hovering());

    notch.beginHover();
    // Here the pointer goes without endHover(): the wait runs out and opens nothing, but the
    // hovering flag stays set because no leave was reported.
    pointer->at = kElsewhere;
    advance(300);
    EXPECT_FALSE(notch.state()->expanded());
    EXPECT_TRUE(notch.state()->hovering());
}

TEST_F(NotchControllerTest, LeavingClosesAfterTheGraceOfTheButton)
{
    struct Case
    {
        const char *name;
        bool button;
        bool comeBack;
        qint64 grace;
    };
    // A held button lengthens the grace from 650 to 900 ms. In the last case the pointer returns 1
    // ms before the end and the next evaluation cancels the pending close.
    for (const Case &c : {Case{"button held", true, false, 900}, Case{"button free", false, false, 650},
                          Case{"back before", false, true, 650}}) {
        open();
        pointer->at = kElsewhere;
        pointer->buttonDown = c.button;
        notch.evaluateCollapse();
        EXPECT_EQ(notch.collapseWork().remainingMs(), c.grace) << c.name;
        advance(c.grace - 1);
        if (c.comeBack) {
            pointer->at = kInContent;
            notch.evaluateCollapse();
        }
        advance(1000);
        EXPECT_EQ(notch.state()->expanded(), c.comeBack) << c.name;
        // The tick runs exactly as long as the panel is open.
        EXPECT_EQ(notch.tickRunning(), c.comeBack) << c.name;
        notch.collapse();
    }
}

TEST_F(NotchControllerTest, PinnedPanelStaysUntilEscape)
{
    open();
    notch.togglePin();
    pointer->at = kElsewhere;
    notch.evaluateCollapse();
    EXPECT_FALSE(notch.collapseWork().isActive()) << "leave";
    // The pointer is still outside, so this press would close an unpinned panel. Escape closes a
    // pinned one too, and clears the pin with it.
    emit pointer->pressed();
    EXPECT_TRUE(notch.state()->expanded()) << "outside click";
    emit pointer->escapePressed();
    EXPECT_FALSE(notch.state()->expanded()) << "escape";
    EXPECT_FALSE(notch.state()->pinned());
    EXPECT_FALSE(pointer->watchingOn);
}

TEST_F(NotchControllerTest, OutsideClickClosesAnUnpinnedPanel)
{
    open();
    pointer->at = kInContent;
    emit pointer->pressed();
    EXPECT_TRUE(notch.state()->expanded());
    pointer->at = kElsewhere;
    emit pointer->pressed();
    EXPECT_FALSE(notch.state()->expanded());
    EXPECT_FALSE(windows->takesInput);
}

TEST_F(NotchControllerTest, PeeksLastTheirOwnTimeAndNeedTheNotch)
{
    Toast first, second;
    // A peek before start() is dropped, not queued for later.
    notch.peek(first, 3);
    EXPECT_FALSE(notch.state()->message()) << "peek while off";
    notch.start();
    EXPECT_FALSE(notch.state()->message()) << "not replayed";

    notch.peek(first, 3);
    advance(1000);
    // Replaces the first message at 1000 ms and gets a full 3 seconds of its own, until 4000. The
    // first one's end at 3000 must not clear it.
    notch.peek(second, 3);
    advance(2000);
    EXPECT_EQ(notch.state()->message(), second);
    advance(999);
    EXPECT_EQ(notch.state()->message(), second);
    advance(1);
    EXPECT_FALSE(notch.state()->message());
}

TEST_F(NotchControllerTest, APeekHoldsAnOpenPanelOpen)
{
    open();
    notch.peek(Toast{}, 2);
    pointer->at = kElsewhere;
    notch.evaluateCollapse();
    EXPECT_FALSE(notch.collapseWork().isActive());
    // Once the 2 seconds are over, the next evaluation starts the full grace of 650; the time
    // under the peek does not count towards it.
    advance(2000);
    notch.evaluateCollapse();
    EXPECT_EQ(notch.collapseWork().remainingMs(), 650);
}

TEST_F(NotchControllerTest, ExpandWhileOffChangesNothing)
{
    // Besides the state itself, the side effects are checked: no tick, no pointer watching and no
    // change signal.
    QSignalSpy expanded(notch.state(), &NotchState::expandedChanged);
    notch.expand(false);
    EXPECT_FALSE(notch.state()->expanded());
    EXPECT_FALSE(notch.tickRunning());
    EXPECT_FALSE(pointer->watchingOn);
    EXPECT_EQ(expanded.count(), 0);
}

TEST_F(NotchControllerTest, ShowShelfStartsTheNotchOnItsShelfPage)
{
    // Called without start(): showing the shelf starts the notch by itself.
    notch.showShelf();
    EXPECT_TRUE(notch.hasPanel());
    EXPECT_TRUE(notch.state()->expanded());
    EXPECT_EQ(notch.state()->page(), NotchPage::shelf);
    EXPECT_TRUE(windows->takesInput);
    notch.stop();
    EXPECT_FALSE(notch.hasPanel());
    EXPECT_FALSE(notch.state()->expanded());
    EXPECT_FALSE(pointer->dragWatchingOn);
}

TEST_F(NotchControllerTest, ReactivationClosesAPanelThePointerLeft)
{
    open();
    pointer->at = kElsewhere;
    emit windows->systemResumed();
    // The check comes 300 ms after the resume and closes at once, without the 650 ms grace of an
    // ordinary leave.
    advance(299);
    EXPECT_TRUE(notch.state()->expanded());
    advance(1);
    EXPECT_FALSE(notch.state()->expanded());
}

TEST_F(NotchControllerTest, DropsHoldThePanelOpen)
{
    open();
    notch.addToShelf({QUrl::fromLocalFile(home.makeFile(QStringLiteral("a.txt")))});
    EXPECT_EQ(notch.state()->page(), NotchPage::shelf);
    pointer->at = kElsewhere;
    // A drop holds the panel for 1800 ms. Until then an evaluation with the pointer outside starts
    // no close.
    advance(1799);
    notch.evaluateCollapse();
    EXPECT_FALSE(notch.collapseWork().isActive());
    advance(1);
    notch.evaluateCollapse();
    EXPECT_TRUE(notch.collapseWork().isActive());
}

TEST_F(NotchControllerTest, AFileDragNearTheTopWakesTheShelf)
{
    notch.start();
    // The count at the press is the reference: waking needs a changed count, files in the drag and
    // a pointer near the top. The steps below supply these one at a time.
    pointer->changeCount = 4;
    emit pointer->leftDown();
    pointer->buttonDown = true;
    emit pointer->leftDragged();
    EXPECT_TRUE(notch.dragWakeRunning());
    pointer->at = QPointF(720, 100);
    notch.dragWakeTick();
    EXPECT_FALSE(notch.state()->expanded()) << "no new drag since the press";
    pointer->changeCount = 5;
    notch.dragWakeTick();
    EXPECT_FALSE(notch.state()->expanded()) << "not files";
    pointer->carriesFiles = true;
    // The wake zone reaches 96 below the top bar of 25, so 121 is its edge and 122 is outside.
    pointer->at = QPointF(720, 25 + 96 + 1);
    notch.dragWakeTick();
    EXPECT_FALSE(notch.state()->expanded()) << "below the wake zone";
    pointer->at = QPointF(720, 100);
    notch.dragWakeTick();
    EXPECT_TRUE(notch.state()->expanded());
    EXPECT_EQ(notch.state()->page(), NotchPage::shelf);
    EXPECT_FALSE(notch.dragWakeRunning());
}

} // namespace
