/*
 * Scripts a lid's angle over time and checks when the depth effect starts, ends, times out,
 * previews and changes its polling rate. Tests set the angle through the fixture's hold, move and
 * tick, then read the state back from lid and the ordered call strings the overlay has recorded.
 * Most effect tests build on a set-up that leaves the effect running at 80 degrees, under a
 * threshold of 90. Time is read with now(), so the loops that wait for a change carry a limit in
 * that time.
 */
#include "LidDepthFixture.h"
#include "foundation/CoreSettings.h"

#include <QSignalSpy>

namespace {

using LidDepthStartTest = LidDepthFixture;
using LidDepthEndTest = LidDepthFixture;
using LidDepthTimeoutTest = LidDepthFixture;
using LidDepthSimulationTest = LidDepthFixture;
using LidDepthPollTest = LidDepthFixture;
using LidDepthLifecycleTest = LidDepthFixture;

// Passing below the threshold is not enough to start: at a rate of 1.5 the lid goes from 120 to
// 50, and the overlay still sees nothing beyond its prepare call.
TEST_F(LidDepthStartTest, ASlowCloseNeverStartsTheEffect)
{
    enable();
    hold(120, 1);
    move(120, 50, 1.5);
    hold(50, 2);
    EXPECT_FALSE(active());
    EXPECT_TRUE(overlay.calls == QStringList{"prepare"});
}

TEST_F(LidDepthStartTest, AFastCloseStartsAsTheLookAheadReachesTheThreshold)
{
    enable();
    hold(120, 1);
    // A negative value means not started yet, so the handler keeps the angle of the first
    // activation and later changes cannot overwrite it.
    double startedAt = -1;
    QObject::connect(lid->status(), &LidDepthStatus::activeChanged, [&] {
        if (active() && startedAt < 0)
            startedAt = lid->rawAngle();
    });
    move(120, 80, 60);
    ASSERT_TRUE(active());
    // The raw angle was still above 90 when the predicted one reached it.
    EXPECT_GT(startedAt, 90);
    EXPECT_LT(startedAt, 93);
    // No picture yet: one capture, then the still shows with the 0.07 s fade.
    EXPECT_TRUE(lid->isCapturePending());
    // Delivering the pending capture is what lets showStill appear, so it must come before that
    // check.
    stills.finish();
    EXPECT_TRUE(overlay.calls.contains("showStill 90 0.07"));
    EXPECT_TRUE(lid->hasDisplayLink());
}

TEST_F(LidDepthStartTest, BelowTheThresholdAtLaunchNothingStartsUntilTheLidWasAboveIt)
{
    // The angle is set before enabling, so the first reading is already below 90. The close to 40
    // is then ignored; rising to 95 arms the start, and the same rate of 30 from 95 to 70 now
    // triggers it.
    angle = 70;
    enable();
    move(70, 40, 30);
    EXPECT_FALSE(active());
    move(40, 95, 30);
    move(95, 70, 30);
    EXPECT_TRUE(active());
}

// An effect started by a fast close to 80 with a still ready.
class LidDepthActive : public LidDepthFixture
{
protected:
    void SetUp() override
    {
        LidDepthFixture::SetUp();
        // Holding a still before the effect starts means the start needs no capture, so showStill
        // is already among the calls when a derived test begins.
        stills.held = LidPicture{QImage(8, 8, QImage::Format_RGB32), {}};
        enable();
        hold(120, 0.5);
        move(120, 80, 60);
        ASSERT_TRUE(active());
        // Half a second of stillness outlasts the 0.4 s during which the speed still reads as
        // closing, so each derived test begins with a settled lid.
        hold(80, 0.5);
    }
    // Seconds until the effect ends, ticking with `next` giving each angle.
    double secondsUntilEnd(const std::function<double()> &next, double limit = 5)
    {
        // If the effect never ends, the loop stops at the limit and returns roughly that value, so
        // the caller's own checks fail instead of the test hanging.
        const double start = now();
        while (active() && now() - start < limit)
            tick(next());
        return now() - start;
    }
};

using LidDepthEndRules = LidDepthActive;

TEST_F(LidDepthEndRules, ASecondAtOrAboveTheThresholdEndsIt)
{
    // Back to just under the threshold, held until the speed settles, then
    // over it slowly: a second at or above the threshold ends it.
    move(80, 89.9, 20);
    hold(89.9, 0.5);
    EXPECT_TRUE(active());
    // At 90.2 the lid is only 0.2 degrees over the threshold, too little for the quicker endings
    // tested below, so the dwell alone decides. The end can only be noticed on a tick, hence the
    // allowance of two fast intervals.
    const double dwell = secondsUntilEnd([] { return 90.2; });
    EXPECT_GE(dwell, 1.0);
    EXPECT_LE(dwell, 1.0 + 2 * LidDepth::fastInterval);
}

TEST_F(LidDepthEndRules, AFastRiseOfOneAndAHalfDegreesEndsAtTheThreshold)
{
    // Each tick adds a whole degree, so the tenth reading is 90 and the eleventh 91. Either may
    // end the effect; a reading of 92 would be too late for the bound of 91.5.
    double a = 80;
    secondsUntilEnd([&a] { return a += 1.0; });
    EXPECT_FALSE(active());
    EXPECT_GE(lid->rawAngle(), 90);
    EXPECT_LT(lid->rawAngle(), 91.5);
}

TEST_F(LidDepthEndRules, FourDegreesAboveTheThresholdEndsOnceAThirdOfASecondPassed)
{
    // The threshold lowered to 4 degrees under the still lid.
    hold(80, 0.5);
    // The lid does not move; lowering the threshold to 76 puts 80 four degrees above it. The
    // effect has already run through two half-second holds, so no further waiting is expected.
    lid->settings()->setThresholdAngle(76);
    const double since = secondsUntilEnd([] { return 80.0; });
    EXPECT_FALSE(active());
    EXPECT_LT(since, 0.05); // at once, long before the dwell's second
}

TEST_F(LidDepthEndRules, ThirtyOneFailedReadsEndTheEffectAndSlowThePolling)
{
    // Thirty failures in a row are tolerated at full polling speed, and the next one ends the
    // effect. A single good reading afterwards sets the count back to zero.
    for (int i = 0; i < 30; ++i)
        tick(std::nullopt);
    EXPECT_TRUE(active());
    EXPECT_EQ(lid->pollInterval(), LidDepth::fastInterval);
    tick(std::nullopt);
    EXPECT_FALSE(active());
    EXPECT_EQ(lid->consecutiveFailedReads(), 31);
    EXPECT_EQ(lid->pollInterval(), 0.125);
    tick(80);
    EXPECT_EQ(lid->consecutiveFailedReads(), 0);
}

TEST_F(LidDepthEndRules, ClosingOutSpringsBackWithinASecondAndFadesOut)
{
    ASSERT_TRUE(overlay.calls.contains("showStill 90 0.07"));
    // Crossing the threshold clears the active state at once, but the overlay stays up while it
    // closes out, so the two states are checked separately.
    move(80, 95, 40);
    EXPECT_FALSE(active());
    EXPECT_TRUE(lid->isClosingOut());
    const double start = now();
    while (lid->isClosingOut() && now() - start < 2)
        tick(95);
    EXPECT_LE(now() - start, 1.25);
    EXPECT_EQ(overlay.calls.last(), "hide 0.22");
    // The last frame before the fade is drawn at the threshold angle with progress 0, so the
    // overlay fades out from the flat picture and not from a leaning one.
    EXPECT_EQ(overlay.lastAngle, 90);
    EXPECT_EQ(overlay.lastProgress, 0);
    EXPECT_FALSE(lid->hasDisplayLink());
}

using LidDepthTimeout = LidDepthActive;

TEST_F(LidDepthTimeout, AStillLidEndsTheEffectUntilItIsReopened)
{
    settings().setIsTimeoutEnabled(true);
    hold(80, 0.1);
    const double held = secondsUntilEnd([] { return 80.5; });
    EXPECT_FALSE(active());
    EXPECT_NEAR(held, 2, 0.1);
    EXPECT_TRUE(lid->timeoutAwaitingRelease());
    // While the release is awaited, even a quick close from 80.5 to 60 starts nothing. Only going
    // back above the threshold, here to 95, clears the wait and lets the next close start the
    // effect.
    move(80.5, 60, 40);
    EXPECT_FALSE(active());
    move(60, 95, 40);
    EXPECT_FALSE(lid->timeoutAwaitingRelease());
    move(95, 70, 60);
    EXPECT_TRUE(active());
}

TEST_F(LidDepthTimeout, SwitchingTheTimeoutClearsTheAnchorAndTheWait)
{
    settings().setIsTimeoutEnabled(true);
    hold(80, 0.5);
    EXPECT_EQ(lid->timeoutReferenceAngle(), 80);
    settings().setIsTimeoutEnabled(false);
    // The anchor is checked after one more tick with the timeout off. The hold of 3 s that follows
    // is longer than the 2 s timeout and must leave the effect running.
    tick(80);
    EXPECT_EQ(lid->timeoutReferenceAngle(), std::nullopt);
    EXPECT_FALSE(lid->timeoutAwaitingRelease());
    hold(80, 3);
    EXPECT_TRUE(active());
}

TEST_F(LidDepthSimulationTest, TheScriptSpansThresholdAndSpan)
{
    struct Case
    {
        double threshold, span, open, shut;
    };
    // The shut angles fit threshold − 1.15 × span: 90 − 69 = 21 and 125 − 11.5 = 113.5, while 30 −
    // 69 would be negative and stops at 5. The open angle is 35 above the threshold in the first
    // and last rows, 130 in the second and 9 above in the third.
    const Case cases[] = {{90, 60, 125, 21}, {120, 60, 130, 51}, {125, 10, 134, 113.5}, {30, 60, 65, 5}};
    enable();
    for (const Case &c : cases) {
        settings().setThresholdAngle(c.threshold);
        settings().setBlurSpan(c.span);
        lid->simulate();
        ASSERT_TRUE(lid->preview());
        EXPECT_DOUBLE_EQ(lid->preview()->open, c.open) << c.threshold;
        EXPECT_DOUBLE_EQ(lid->preview()->shut, c.shut) << c.threshold;
        // Stopping ends the preview, so that the next row computes its script from its own
        // settings. The watching calls are balanced and leave the watcher count as it was.
        lid->stop();
        lid->setWatching(true);
        lid->setWatching(false);
        lid->start();
    }
}

TEST_F(LidDepthSimulationTest, ItRunsItsPhasesAndIsRefusedWhenItCannotRun)
{
    // Watching is on, so the refusal that follows comes from the disabled setting and not from
    // sensing being off.
    lid->setWatching(true);
    lid->simulate(); // disabled
    EXPECT_FALSE(lid->isPreviewing());
    stills.held = LidPicture{QImage(8, 8, QImage::Format_RGB32), {}};
    enable();
    lid->simulate();
    ASSERT_TRUE(lid->isPreviewing());
    EXPECT_EQ(lid->pollInterval(), LidDepth::fastInterval);
    const double start = lid->preview()->startedAt;
    // Ticks until e seconds of the script have passed and returns the angle then. The real lid is
    // fed 120 throughout, so other values come from the script; the 1e-9 keeps rounding from
    // adding a tick.
    const auto at = [&](double e) {
        while (now() - start < e - 1e-9)
            tick(120);
        return lid->rawAngle();
    };
    const double closing = at(0.7);
    // The close is linear over 1.4 s: halfway, at 0.7 s, the angle is 125 − 104 / 2 = 73. The
    // elapsed time is read again because the last tick may overshoot.
    EXPECT_NEAR(closing, 125 + (21 - 125) * (now() - start) / 1.4, 1e-6);
    EXPECT_TRUE(active());
    lid->simulate(); // active and previewing
    EXPECT_NEAR(lid->preview()->startedAt, start, 1e-9);
    // The lid stays shut from 1.4 s to 2.2 s, then opens within 0.6 s, so at 2.5 s it is again
    // near 73 and by 2.85 s the preview is over.
    EXPECT_EQ(at(1.8), 21);
    const double opening = at(2.5);
    EXPECT_NEAR(opening, 21 + (125 - 21) * (now() - start - 2.2) / 0.6, 1e-6);
    at(2.85);
    EXPECT_FALSE(lid->isPreviewing());
    EXPECT_FALSE(active());
}

TEST_F(LidDepthPollTest, TheIntervalFollowsPowerNearnessAndFastCloses)
{
    enable();
    struct Case
    {
        PowerLevel level;
        double angle, interval;
    };
    // The last two rows pin the edge of the near zone: 15 degrees above the threshold of 90 counts
    // as near, 16 does not, even at minimal power.
    const Case cases[] = {
        {PowerLevel::normal, 130, 0.125},
        {PowerLevel::economical, 130, 1.0 / 6},
        {PowerLevel::minimal, 130, 0.25},
        {PowerLevel::minimal, 106, 0.25},
        {PowerLevel::minimal, 105, LidDepth::fastInterval},
    };
    for (const Case &c : cases) {
        level = c.level;
        hold(c.angle, 1);
        EXPECT_DOUBLE_EQ(lid->pollInterval(), c.interval) << c.angle;
        // The tolerance is 0.3 of the interval, so 0.125 s gives 0.0375 s; intervals under 0.05 s
        // get none.
        EXPECT_DOUBLE_EQ(lid->pollTolerance(), c.interval < 0.05 ? 0 : 0.3 * c.interval);
    }
    // A fast close keeps the fast interval for 2 s, well above the threshold.
    hold(150, 1);
    move(150, 140, 20);
    EXPECT_EQ(lid->pollInterval(), LidDepth::fastInterval);
    hold(140, 1.9);
    EXPECT_EQ(lid->pollInterval(), LidDepth::fastInterval);
    // The speed reads as closing until the lid has been still for 0.4 s.
    hold(140, 0.6);
    // The holds add up to 2.5 s, just past the 0.4 s of settling plus the 2 s of fast polling. The
    // power level is still minimal from the last table row, hence 0.25.
    EXPECT_EQ(lid->pollInterval(), 0.25);
}

TEST_F(LidDepthPollTest, AFailingSensorFallsBackToThePowerInterval)
{
    enable();
    hold(100, 0.5);
    EXPECT_EQ(lid->pollInterval(), LidDepth::fastInterval);
    for (int i = 0; i < 31; ++i)
        tick(std::nullopt);
    EXPECT_EQ(lid->pollInterval(), 0.125);
}

TEST_F(LidDepthLifecycleTest, SafeModeStartsNothingAndThePageStartsAndStopsSensing)
{
    enable();
    lid->stop();
    CoreSettings::safeMode.set(true);
    lid->start();
    EXPECT_FALSE(lid->isRunning());
    // Safe mode is not part of the fixture's lid, so it is switched back before the next start and
    // before other tests run.
    CoreSettings::safeMode.set(false);
    lid->start();
    EXPECT_TRUE(lid->isRunning());

    settings().setIsEnabled(false);
    EXPECT_FALSE(lid->isRunning());
    lid->setWatching(true);
    EXPECT_TRUE(lid->isRunning());
    QSignalSpy published(lid->status(), &LidDepthStatus::angleChanged);
    tick(110);
    tick(110.04); // within 0.05°
    EXPECT_EQ(lid->status()->angle(), 110);
    // The clock is moved by hand and poll called directly, so only 50 ms pass. The new angle is
    // read but not published until the next tick, which leaves two signals in all: 110 and 111.
    clock.advance(50); // within 0.08 s of the last
    angle = 111;
    lid->poll();
    EXPECT_EQ(lid->status()->angle(), 110);
    tick(111);
    EXPECT_EQ(lid->status()->angle(), 111);
    EXPECT_EQ(published.count(), 2);
    lid->setWatching(false);
    // A surplus release must not take the watcher count below zero, or a later watch would not
    // bring it up to one.
    lid->setWatching(false);
    EXPECT_EQ(lid->watchers(), 0);
    EXPECT_FALSE(lid->isRunning());
}

TEST_F(LidDepthLifecycleTest, TheProbeIsAskedOnceAndWithoutASensorNothingRuns)
{
    // With no angle at the first probe the sensor counts as absent. That answer is kept: giving an
    // angle later and asking again makes no second discovery.
    angle.reset();
    enable();
    EXPECT_FALSE(lid->isRunning());
    EXPECT_EQ(lid->status()->sensorAvailable(), false);
    angle = 100;
    lid->setWatching(true);
    EXPECT_FALSE(lid->probeSensor());
    EXPECT_EQ(discoveries, 1);
    EXPECT_FALSE(lid->isRunning());
}

using LidDepthSleep = LidDepthActive;

TEST_F(LidDepthSleep, SleepTearsDownAtOnceAndWakeStartsAfresh)
{
    emit sleep.willSleep();
    EXPECT_FALSE(active());
    EXPECT_TRUE(lid->isSuspended());
    EXPECT_EQ(overlay.calls.last(), "hide 0");
    EXPECT_FALSE(lid->isClosingOut());
    tick(60);
    EXPECT_NE(lid->rawAngle(), 60);
    // The angle is set before the wake signal because waking reads the sensor at once: 130 is
    // expected without a tick.
    angle = 130;
    emit sleep.screensDidWake();
    EXPECT_FALSE(lid->isSuspended());
    EXPECT_EQ(lid->rawAngle(), 130);
    EXPECT_EQ(lid->peakAngle(), 0);
    EXPECT_EQ(lid->pollInterval(), 0.125);
}

TEST_F(LidDepthSleep, LosingTheBuiltInScreenEndsTheEffect)
{
    screens.screen.reset();
    emit screens.changed();
    EXPECT_FALSE(active());
    // Reopening to 120 and closing quickly would start the effect if there were a built-in screen,
    // so this shows that the missing screen blocks it.
    move(80, 120, 40);
    move(120, 60, 60);
    EXPECT_FALSE(active());
}

// A close and reopen as the sensor reported it, 33 ms apart: the overlay
// shows with its fade-in, closes out and fades out.
TEST_F(LidDepthLifecycleTest, ARecordedCloseAndOpenShowsAndHidesTheOverlay)
{
    const double trace[] = {118.2, 118.2, 118.1, 117.4, 115.9, 113.6, 110.8, 107.5, 104.0, 100.3, 96.7,
                            93.2,  90.1,  87.3,  84.9,  82.8,  81.2,  80.1,  79.6,  79.4,  79.4,  79.4,
                            79.5,  80.3,  82.0,  84.6,  87.9,  91.4,  94.8,  97.9,  100.4, 102.1, 103.0};
    stills.held = LidPicture{QImage(8, 8, QImage::Format_RGB32), {}};
    enable();
    hold(118.2, 0.5);
    // Closing out is over by the end of the test, so it is sampled on every tick of the trace.
    bool closedOut = false;
    for (double a : trace) {
        tick(a);
        closedOut = closedOut || lid->isClosingOut();
    }
    hold(103, 1.5);
    EXPECT_TRUE(closedOut);
    EXPECT_TRUE(overlay.calls == (QStringList{"prepare", "showLive 90 0.07", "showStill 90 0.07", "hide 0.22"}))
        << overlay.calls.join(", ").toStdString();
    EXPECT_GT(overlay.renders, 10);
    ASSERT_TRUE(overlay.lastTuning);
    EXPECT_EQ(overlay.lastTuning->viewingDistance, 6);
}

} // namespace
