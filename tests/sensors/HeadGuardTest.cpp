/*
 * Drives a whole HeadGuard with scripted head poses and checks when it blurs, reminds, previews,
 * calibrates, corrects drift and stops sensing. The trigger tests turn a feature on, call settle()
 * to get a calibrated guard, feed poses with hold() and then read the status and the overlay. Two
 * times run side by side: dwells and drift follow the timestamps of the samples, while the snooze
 * and the previews follow a clock that the tests move with advance().
 */
#include "HeadGuardFixture.h"

#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "sensors/HeadGuardOverlay.h"
#include "sensors/HeadGuardOverlayWindow.h"
#include "sensors/HeadGuardPage.h"
#include "sensors/HeadGuardService.h"

#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// One stretch of a script: the head held at `yaw` and `pitch` for `seconds`.
struct Hold
{
    // Samples lie 0.125 s apart and both ends are fed, so 0.5 gives five samples and 0 still gives
    // one.
    double seconds;
    double yaw;
    // Positive is tilted back, negative is forward.
    double pitch = 0;
};

class HeadGuardTest : public ::testing::Test, public HeadGuardScript
{
protected:
    void enablePrivacy() { guard.settings().setEnabled(true); }
    void enablePosture() { guard.settings().setPostureEnabled(true); }
};

} // namespace

// The angle is 35° and the dwell 0.6 s, which samples 0.125 s apart first pass at 0.625 s. Lifting
// has a lower limit, somewhere between 26° and 28°, and a short wait of its own: 0.125 s at 26° is
// not enough, 0.25 s is.
TEST_F(HeadGuardTest, PrivacyBlursAfterTheDwellOnEitherSideAndLiftsBelowTheHysteresis)
{
    enablePrivacy();
    settle();
    ASSERT_TRUE(guard.status().isCalibrated());
    struct Case
    {
        const char *what;
        std::vector<Hold> script;
        bool blurred;
    };
    const Case cases[] = {
        {"40° for 0.5 s", {{0.5, 40}}, false},
        {"40° for 0.625 s", {{0.625, 40}}, true},
        {"−40° for 0.625 s", {{0.625, -40}}, true},
        {"a 0.5 s glance, then forward", {{0.5, 40}, {1, 0}}, false},
        {"blurred, then 0.125 s at 26°", {{0.625, 40}, {0.125, 26}}, true},
        {"blurred, then 0.25 s at 26°", {{0.625, 40}, {0.25, 26}}, false},
        {"blurred, then long at 28° (within the hysteresis)", {{0.625, 40}, {2, 28}}, true},
    };
    for (const Case &c : cases) {
        // Each script needs a fresh forward pose, so that nothing the case before left behind
        // counts into it.
        recalibrate();
        for (const Hold &h : c.script)
            hold(h.seconds, h.yaw, h.pitch);
        EXPECT_EQ(guard.status().blurred(), c.blurred) << c.what;
        EXPECT_EQ(guard.status().overlayShown(), c.blurred) << c.what;
        EXPECT_EQ(guard.overlay().isShown(), c.blurred) << c.what;
    }
}

// Counted from the first sample after the gap, hold(0.5) ends at 0.5 s and the single sample after
// it at 0.625 s, past the 0.6 s dwell. hold(4.125) then runs from 0.75 s to 4.875 s, and the last
// sample lands on 5 s, the posture dwell.
TEST_F(HeadGuardTest, AGapOfMoreThanHalfASecondRestartsBothDwells)
{
    enablePrivacy();
    enablePosture();
    settle();
    hold(0.5, 40, 16);
    t += 0.5; // 0.625 s after the last sample
    hold(0.5, 40, 16);
    EXPECT_FALSE(guard.status().blurred()) << "counted again from the sample after the gap";
    hold(0, 40, 16);
    EXPECT_TRUE(guard.status().blurred());
    hold(4.125, 40, 16);
    EXPECT_FALSE(guard.status().postureReminding()) << "5 s since the gap are not over";
    hold(0, 40, 16);
    EXPECT_TRUE(guard.status().postureReminding());
}

// With the default angle of 15° the hysteresis is min(7.5, 7) = 7, so a reminder ends below 8°:
// 7.5° held for 1 s ends it, 8.5° for 3 s does not. Only a tilt back counts, which is why 30°
// forward stays quiet.
TEST_F(HeadGuardTest, PostureRemindsAfterItsDwellEndsBelowTheHysteresisAndNeverForward)
{
    enablePosture();
    settle();
    struct Case
    {
        const char *what;
        std::vector<Hold> script;
        bool reminding;
    };
    const Case cases[] = {
        {"16° back for 4.875 s", {{4.875, 0, 16}}, false},
        {"16° back for 5 s", {{5, 0, 16}}, true},
        {"reminding, then 0.875 s at 7.5°", {{5, 0, 16}, {0.875, 0, 7.5}}, true},
        {"reminding, then 1 s at 7.5°", {{5, 0, 16}, {1, 0, 7.5}}, false},
        {"reminding, then long at 8.5° (hysteresis 7)", {{5, 0, 16}, {3, 0, 8.5}}, true},
        {"30° forward for 10 s", {{10, 0, -30}}, false},
    };
    for (const Case &c : cases) {
        recalibrate();
        for (const Hold &h : c.script)
            hold(h.seconds, h.yaw, h.pitch);
        EXPECT_EQ(guard.status().postureReminding(), c.reminding) << c.what;
        EXPECT_EQ(guard.overlay().isShown(), c.reminding) << c.what;
    }
    // The hysteresis is min(half the angle, 7).
    guard.settings().setPostureAngle(10);
    EXPECT_EQ(guard.postureTrigger().hysteresis, 5);
}

TEST_F(HeadGuardTest, TheReminderNamesTheTiltAndTheOverlayDimsAtLeastAsMuchForPosture)
{
    enablePosture();
    settle();
    guard.settings().setDim(0.1);
    hold(5, 0, 18);
    ASSERT_TRUE(guard.status().postureReminding());
    EXPECT_EQ(guard.overlay().message,
              QStringLiteral("Sit up straight\nHead tilted back 18°\nPress Esc to snooze 1 min"));
    // The posture cover takes the larger of the dim setting and 0.35: a setting of 0.1 gives 0.35,
    // while 0.6 stays 0.6.
    EXPECT_DOUBLE_EQ(guard.overlay().dim, 0.35);
    // One more sample while the reminder is up; the text must name the present tilt, not the one
    // that set it off.
    hold(0, 0, 22);
    EXPECT_EQ(guard.overlay().windows().first()->labelText(),
              QStringLiteral("Sit up straight\nHead tilted back 22°\nPress Esc to snooze 1 min"))
        << "the shown angle follows the head";
    guard.settings().setDim(0.6);
    EXPECT_DOUBLE_EQ(guard.overlay().dim, 0.6);
}

TEST_F(HeadGuardTest, EscSnoozesTheReminderForAMinuteAndThePostureTriggerRestsTillThen)
{
    enablePosture();
    settle();
    hold(5, 0, 16);
    ASSERT_TRUE(guard.status().postureReminding());
    ASSERT_EQ(keys.registered.size(), 1);
    const quint32 escape = keys.registered.firstKey();
    EXPECT_EQ(keys.registered.value(escape), FakeGlobalHotkeys::Combo(53, 0));

    // Taken before the press. The clock does not move in between, so the end of the snooze can be
    // compared exactly.
    const QDateTime pressedAt = clock.now();
    keys.press(escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(guard.status().postureReminding());
    EXPECT_FALSE(guard.overlay().isShown());
    EXPECT_EQ(guard.status().postureSnoozedUntil(), pressedAt.addSecs(60));
    EXPECT_TRUE(keys.registered.isEmpty()) << "Esc is only taken while a reminder shows";
    const HeadGuardPage page(guard);
    EXPECT_TRUE(page.snoozeText().startsWith(QStringLiteral("Snoozed until "))) << page.snoozeText().toStdString();

    hold(10, 0, 16);
    // Ten seconds at 16° are twice the dwell and still count for nothing. The empty previousTime
    // means that the trigger begins a new count after the snooze.
    EXPECT_FALSE(guard.postureTrigger().previousTime) << "not fed while snoozed";
    clock.advance(60 * 1000);
    hold(0, 0, 16);
    EXPECT_FALSE(guard.status().postureSnoozedUntil());
    EXPECT_TRUE(page.snoozeText().isEmpty());
    EXPECT_TRUE(guard.postureTrigger().previousTime);
    hold(5, 0, 16);
    EXPECT_TRUE(guard.status().postureReminding());
}

TEST_F(HeadGuardTest, APreviewShowsForItsTimeAndAnotherIsIgnoredMeanwhile)
{
    guard.settings().setDim(0.1);
    struct Case
    {
        HeadGuard::Preview kind;
        qint64 ms;
        QString message;
        double dim;
    };
    // The posture preview has no measured tilt to name, so its text gives 15°, the default posture
    // angle.
    const Case cases[] = {
        {HeadGuard::Preview::privacy, 1500, QStringLiteral("Blurred · Look back to reveal"), 0.1},
        {HeadGuard::Preview::posture, 2000,
         QStringLiteral("Sit up straight\nHead tilted back 15°\nPress Esc to snooze 1 min"), 0.35},
    };
    for (const Case &c : cases) {
        guard.requestPreview(c.kind);
        EXPECT_TRUE(guard.status().overlayShown());
        EXPECT_EQ(guard.overlay().message, c.message);
        EXPECT_DOUBLE_EQ(guard.overlay().dim, c.dim);
        // The other kind is dropped, not queued: when the time is up, no second cover may follow.
        guard.requestPreview(c.kind == HeadGuard::Preview::privacy ? HeadGuard::Preview::posture
                                                                   : HeadGuard::Preview::privacy);
        EXPECT_EQ(guard.preview(), c.kind) << "ignored while one shows";
        // One millisecond short of the end, 1499 ms for privacy, the cover must still be up. The
        // clock is moved by hand, so the timer is checked by hand too.
        clock.advance(c.ms - 1);
        guard.previewTimer().check();
        EXPECT_TRUE(guard.status().overlayShown());
        clock.advance(1);
        guard.previewTimer().check();
        EXPECT_FALSE(guard.status().overlayShown());
        EXPECT_FALSE(guard.preview());
    }
    // Without the message switch the privacy cover shows no text.
    guard.settings().setShowMessage(false);
    guard.requestPreview(HeadGuard::Preview::privacy);
    EXPECT_FALSE(guard.overlay().message);
    EXPECT_FALSE(guard.overlay().windows().first()->labelVisible());
}

TEST_F(HeadGuardTest, CalibratesItselfOnlyWhenTheHeadHoldsStill)
{
    enablePrivacy();
    // Turned far but moving: no calibration, so no trigger either.
    for (int i = 0; i < 40; ++i)
        hold(0, 40 + (i % 2) * 5);
    // The yaw jumped by 5° from sample to sample, more than the 3° that still count as holding
    // still.
    EXPECT_FALSE(guard.status().isCalibrated());
    EXPECT_FALSE(guard.status().blurred());
    // Within 3° for 1 s, then a move of 4°: the count starts again.
    hold(1, 0);
    hold(0.375, 4);
    EXPECT_FALSE(guard.status().isCalibrated());
    // 4° and 6.5° lie 2.5° apart, within the 3°, so both stretches can count as one still spell:
    // 0.375 + 0.125 + 1.125 = 1.625 s. The 1 s at 0° was too short by itself.
    hold(1.125, 4 + 2.5);
    EXPECT_TRUE(guard.status().isCalibrated());
}

TEST_F(HeadGuardTest, DriftFollowsASteadyGazeSlowlyAndPausesDuringEffectsAndRoll)
{
    enablePosture();
    settle();
    hold(7.875, 5);
    EXPECT_DOUBLE_EQ(guard.drift().yaw, 0) << "not before 8 s of stillness";
    hold(4, 5);
    // The first sample of this hold completes the 8 s; 4 s at 0.5° then make 2°. The tolerance
    // leaves room for one sample more or less, 0.125 × 0.5 = 0.0625°.
    EXPECT_NEAR(guard.drift().yaw, 2.0, 0.07) << "0.5° a second";
    // Twenty more seconds could add 10°, but the correction stops at the 5° the head is turned.
    hold(20, 5);
    EXPECT_NEAR(guard.drift().yaw, 5, 0.01);

    recalibrate();
    hold(10, 5, 0, 12);
    EXPECT_DOUBLE_EQ(guard.drift().yaw, 0) << "the head rolled more than 10°";
    hold(5, 5, 16);
    ASSERT_TRUE(guard.status().postureReminding());
    hold(12, 5, 16);
    EXPECT_DOUBLE_EQ(guard.drift().yaw, 0) << "paused while a trigger is active";

    // Auto drift off: no correction at all.
    recalibrate();
    guard.settings().setAutoDrift(false);
    // The same 12 s at 5° gave a correction of about 2° above.
    hold(12, 5);
    EXPECT_DOUBLE_EQ(guard.drift().yaw, 0);
}

// The samples span almost 50 s. After 8 s of stillness about 42 s remain, at 0.5° a second enough
// to reach the full 20° of the head, yet the correction ends at 10°.
TEST(HeadForwardDriftTest, TheCorrectionNeverPassesItsMaximum)
{
    HeadForwardDrift drift;
    for (int i = 0; i < 400; ++i)
        drift.update(true, {20, 0, 0, i * 0.125}, 30, 10);
    EXPECT_DOUBLE_EQ(drift.yaw, 10);
}

// Converting NaN or a double outside the range of int to int is undefined in C++, so the value has
// to be limited to 0 to 120 first. Within the range the fraction is cut: 64.9 gives 64.
TEST_F(HeadGuardTest, BlurValuesNoIntegerHoldsAreClampedBeforeTheConversion)
{
    struct Case
    {
        double stored;
        int radius;
    };
    const Case cases[] = {{std::nan(""), 0}, {1e300, 120}, {-1e300, 0}, {-5, 0}, {64.9, 64}, {120.5, 120}};
    for (const Case &c : cases) {
        // Written straight to the store and before the guard is made, because a new guard takes
        // its settings from there.
        Defaults::shared().setValue(QStringLiteral("headGuard.blur"), c.stored);
        HeadGuard fresh(devices());
        EXPECT_EQ(fresh.settings().blurRadius(), c.radius) << c.stored;
        fresh.requestPreview(HeadGuard::Preview::privacy);
        EXPECT_EQ(fresh.overlay().blurRadius, c.radius) << c.stored;
    }
}

// The lock signal must lift the cover and stop the tracker. The privacy switch stays on meanwhile,
// so unlocking is enough to start sensing again.
TEST_F(HeadGuardTest, SleepLiftsTheBlurAndStopsSensingAndWakeStartsAgain)
{
    enablePrivacy();
    settle();
    hold(1, 40);
    ASSERT_TRUE(guard.status().blurred());
    emit lockWatch.lockChanged(true);
    EXPECT_FALSE(guard.status().blurred());
    EXPECT_FALSE(guard.overlay().isShown());
    EXPECT_FALSE(guard.tracker().isRunning());
    emit lockWatch.lockChanged(false);
    EXPECT_TRUE(guard.tracker().isRunning());
    EXPECT_TRUE(source().active);
}

// Either switch or an open page is reason enough to sense, and safe mode overrules them all.
TEST_F(HeadGuardTest, TheSwitchesAndThePageDecideWhetherItSensesNeverInSafeMode)
{
    EXPECT_FALSE(guard.isRunning()) << "both switches off";
    guard.setWatching(true);
    EXPECT_TRUE(guard.isRunning()) << "an open page senses";
    hold(0, 0);
    EXPECT_EQ(guard.status().stateName(), QStringLiteral("tracking"));
    guard.setWatching(false);
    EXPECT_FALSE(guard.isRunning());
    EXPECT_FALSE(source().active);

    enablePosture();
    EXPECT_TRUE(guard.isRunning());
    guard.setWatching(true);
    guard.setWatching(false);
    EXPECT_TRUE(guard.isRunning()) << "a switch on keeps it sensing";
    guard.settings().setPostureEnabled(false);
    EXPECT_FALSE(guard.isRunning());

    CoreSettings::safeMode.set(true);
    guard.settings().setEnabled(true);
    EXPECT_FALSE(guard.isRunning());
    guard.setWatching(true);
    EXPECT_FALSE(guard.isRunning());
    guard.setWatching(false);

    // The privacy switch is still on from the safe mode part, so start() has a reason to sense
    // once safe mode is off. stop() ends the sensing although the switch stays on.
    HeadGuardService service(guard);
    CoreSettings::safeMode.set(false);
    service.start();
    EXPECT_TRUE(guard.isRunning());
    service.stop();
    EXPECT_FALSE(guard.isRunning());
}

TEST_F(HeadGuardTest, TurningAFeatureOffLiftsItsEffect)
{
    enablePrivacy();
    enablePosture();
    settle();
    // 40° is past the blur angle, 16° past the posture angle, and 5 s fulfil both dwells. The two
    // effects share one overlay, which may go only when the second ends.
    hold(5, 40, 16);
    ASSERT_TRUE(guard.status().blurred());
    ASSERT_TRUE(guard.status().postureReminding());
    guard.settings().setEnabled(false);
    EXPECT_FALSE(guard.status().blurred());
    EXPECT_TRUE(guard.overlay().isShown()) << "the reminder still shows";
    guard.settings().setPostureEnabled(false);
    EXPECT_FALSE(guard.status().postureReminding());
    EXPECT_FALSE(guard.overlay().isShown());
}
