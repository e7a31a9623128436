/*
 * Tests HeadTracker without the guard above it: its state, its poses, its calibration and when it
 * replaces the motion source. The fixture counts onState calls and collects the poses from
 * onSample, while fake devices supply the samples, the permission and the Bluetooth answer. No
 * timer is waited for: the tests move the clock and call tick(), connectCheck().check() or
 * checkPermission() themselves. A reconnect asks the factory for a new source, so the number of
 * sources shows how many took place.
 */
#include "HeadGuardFixture.h"

#include "sensors/HeadTracker.h"

#include <gtest/gtest.h>

using platform::HeadSensorLocation;

namespace {

class HeadTrackerTest : public ::testing::Test, public HeadGuardRig
{
protected:
    // The callbacks are set when the tracker already exists, so nothing from its construction is
    // counted.
    HeadTrackerTest()
    {
        tracker.onState = [this] { ++stateCalls; };
        tracker.onSample = [this](const HeadPose &pose) { poses.append(pose); };
    }

    // Takes its devices from the rig, a base class, which is ready before this member and outlives
    // it.
    HeadTracker tracker{factory(), bluetooth};
    int stateCalls = 0;
    QList<HeadPose> poses;
};

} // namespace

TEST_F(HeadTrackerTest, StartingTwiceKeepsOneStreamAndTheEarbudSetsTheSide)
{
    EXPECT_EQ(tracker.state().name(), QStringLiteral("waitingForHeadphones"));
    tracker.start();
    tracker.start();
    EXPECT_EQ(source().motionStarts, 1);
    EXPECT_TRUE(tracker.hasStaleTimer());
    EXPECT_FALSE(tracker.hasPermissionTimer());

    source().feed(1, 0, 0, 0, HeadSensorLocation::left);
    EXPECT_EQ(tracker.state(), HeadTrackerState::trackingFrom(HeadSensorSide::left));
    stateCalls = 0;
    source().feed(1.1, 0, 0, 0, HeadSensorLocation::right);
    // The same side again is no change of state, so two samples from the right give one call.
    source().feed(1.2, 0, 0, 0, HeadSensorLocation::right);
    EXPECT_EQ(tracker.state(), HeadTrackerState::trackingFrom(HeadSensorSide::right));
    EXPECT_EQ(stateCalls, 1);
}

TEST_F(HeadTrackerTest, PosesAreRawUntilCalibratedAndRelativeAfter)
{
    EXPECT_FALSE(tracker.calibrate()) << "no sample yet";
    EXPECT_FALSE(tracker.isCalibrated());
    tracker.start();
    source().feed(1, 20, 10, 5);
    ASSERT_EQ(poses.size(), 1);
    // The attitude is a QQuaternion, which stores floats, so the angles are compared with a
    // tolerance.
    EXPECT_NEAR(poses[0].yaw, 20, 1e-3);
    EXPECT_NEAR(poses[0].pitch, 10, 1e-3);
    EXPECT_NEAR(poses[0].roll, 5, 1e-3);
    EXPECT_EQ(poses[0].timestamp, 1);
    stateCalls = 0;
    EXPECT_TRUE(tracker.calibrate());
    EXPECT_EQ(stateCalls, 1);
    // The very attitude that was calibrated must now read as zero on all three axes.
    source().feed(2, 20, 10, 5);
    EXPECT_NEAR(poses[1].yaw, 0, 1e-3);
    EXPECT_NEAR(poses[1].pitch, 0, 1e-3);
    EXPECT_NEAR(poses[1].roll, 0, 1e-3);

    tracker.stop();
    EXPECT_TRUE(tracker.isCalibrated()) << "stop keeps the calibration";
    tracker.reconnect();
    EXPECT_FALSE(tracker.isCalibrated()) << "reconnect drops it";
    EXPECT_EQ(sources.size(), 2) << "with a new manager";
    EXPECT_TRUE(source().active);
    source().feed(3, 20, 10, 5);
    EXPECT_NEAR(poses.last().yaw, 20, 1e-3);
}

TEST_F(HeadTrackerTest, ASilentStreamFallsBackToWaitingAfterTwoSeconds)
{
    tracker.start();
    source().feed(1, 0);
    // Exactly 2000 ms of silence is still in time; one more millisecond is too long.
    clock.advance(2000);
    tracker.tick();
    EXPECT_TRUE(tracker.state().isTracking());
    clock.advance(1);
    tracker.tick();
    EXPECT_EQ(tracker.state().name(), QStringLiteral("waitingForHeadphones"));
}

TEST_F(HeadTrackerTest, TheRouteIsCheckedEveryFourthTickAndReportedOnlyWhenItFlips)
{
    tracker.start();
    source().feed(1, 0); // tracking: a returning output does not reconnect
    struct Tick
    {
        bool present;
        int checks;
        bool routedAway;
        int stateCalls;
    };
    // The output is away from tick 1 but noticed at tick 4, and back from tick 9 but noticed at
    // tick 12. The check at tick 8 finds nothing new and makes no call. The clock is not advanced,
    // so the stream does not go stale meanwhile.
    const Tick ticks[] = {
        {false, 0, false, 0}, {false, 0, false, 0}, {false, 0, false, 0}, {false, 1, true, 1},
        {false, 1, true, 1},  {false, 1, true, 1},  {false, 1, true, 1},  {false, 2, true, 1},
        {true, 2, true, 1},   {true, 2, true, 1},   {true, 2, true, 1},   {true, 3, false, 2},
    };
    stateCalls = 0;
    int n = 0;
    for (const Tick &tick : ticks) {
        ++n;
        bluetooth.present = tick.present;
        tracker.tick();
        EXPECT_EQ(bluetooth.checks, tick.checks) << "tick " << n;
        EXPECT_EQ(tracker.routedAway(), tick.routedAway) << "tick " << n;
        EXPECT_EQ(stateCalls, tick.stateCalls) << "tick " << n;
    }
    EXPECT_EQ(sources.size(), 1);
}

TEST_F(HeadTrackerTest, AReturningOutputReconnectsWhileNotTracking)
{
    // No sample is fed in this test, so the tracker is not tracking and the returning output opens
    // a second source.
    bluetooth.present = false;
    tracker.start();
    for (int i = 0; i < 4; ++i)
        tracker.tick();
    ASSERT_TRUE(tracker.routedAway());
    bluetooth.present = true;
    for (int i = 0; i < 4; ++i)
        tracker.tick();
    EXPECT_FALSE(tracker.routedAway());
    EXPECT_EQ(sources.size(), 2);
}

TEST_F(HeadTrackerTest, ASilentConnectReconnectsOnceAfterTwentySeconds)
{
    tracker.start();
    emit source().connected();
    clock.advance(HeadTracker::kConnectGraceMs - 1);
    tracker.connectCheck().check();
    EXPECT_EQ(sources.size(), 1);
    clock.advance(1);
    tracker.connectCheck().check();
    ASSERT_EQ(sources.size(), 2);
    // Disarmed until a sample or a disconnect.
    emit source().connected();
    // The full time passes again without a sample. If a connect alone armed the check, a silent
    // headset would be reconnected over and over.
    clock.advance(HeadTracker::kConnectGraceMs);
    tracker.connectCheck().check();
    EXPECT_EQ(sources.size(), 2);
    emit source().disconnected();
    emit source().connected();
    clock.advance(HeadTracker::kConnectGraceMs);
    tracker.connectCheck().check();
    EXPECT_EQ(sources.size(), 3);
    // A sample in time: no reconnect.
    emit source().connected();
    source().feed(1, 0);
    clock.advance(HeadTracker::kConnectGraceMs);
    tracker.connectCheck().check();
    EXPECT_EQ(sources.size(), 3);
}

TEST_F(HeadTrackerTest, WithoutHeadphoneMotionTheStateIsUnsupportedAndNothingStarts)
{
    available = false;
    // Made after available is cleared, unlike the fixture's own tracker, which was built before.
    HeadTracker none(factory(), bluetooth);
    EXPECT_EQ(none.state().name(), QStringLiteral("unsupported"));
    none.start();
    EXPECT_FALSE(none.isRunning());
    EXPECT_EQ(source().motionStarts, 0);
    EXPECT_EQ(platform::HeadMotionSource::createSystem()->isDeviceMotionAvailable(), false)
        << "this system has no headphone motion";
}

TEST_F(HeadTrackerTest, AnUndecidedPermissionIsPolledUntilDecided)
{
    // Changed after the tracker was built, so refreshState() has to take it up.
    source().authorized = platform::MotionAuthorization::notDetermined;
    tracker.refreshState();
    tracker.start();
    EXPECT_EQ(tracker.state().name(), QStringLiteral("waitingForPermission"));
    EXPECT_TRUE(tracker.hasPermissionTimer());
    tracker.checkPermission();
    EXPECT_TRUE(tracker.hasPermissionTimer());
    struct Case
    {
        platform::MotionAuthorization decided;
        const char *state;
    };
    const Case cases[] = {{platform::MotionAuthorization::denied, "denied"},
                          {platform::MotionAuthorization::restricted, "restricted"},
                          {platform::MotionAuthorization::authorized, "waitingForHeadphones"}};
    // The first decision ends the polling, but a direct checkPermission() still follows later
    // changes. Authorized has to come last, because the check after the loop expects an active
    // source, and that without a second start().
    for (const Case &c : cases) {
        source().authorized = c.decided;
        tracker.checkPermission();
        EXPECT_EQ(tracker.state().name(), QString::fromLatin1(c.state));
        EXPECT_FALSE(tracker.hasPermissionTimer());
    }
    EXPECT_TRUE(source().active);
}
