/*
 * Moves the mascot about on a clock that the test advances by hand and checks where it is, what it
 * shows and when it comes to rest. The curve tests need no mascot: they set a target on a channel
 * and read its value at chosen milliseconds. The other tests start a task with runLoop() or call
 * the brain directly, then let time pass through run(), which advances the brain's timeline and
 * the clock together. Steps that are due take effect inside that call, so an expectation depends
 * on the sum of the run() calls before it.
 */
#include "MascotFixture.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoCurve.h"

#include <QSignalSpy>

namespace {

TEST(PemmoCurveTest, ValuesReachTheirTargetAndRest)
{
    // For the timed curves the bound is the duration itself, so 0.17 s must rest by 170 ms after
    // the start. The springs get a wide bound of 3000 ms, since they settle rather than run for a
    // set time.
    const struct
    {
        PemmoCurve curve;
        qint64 restsByMs;
    } cases[] = {
        {PemmoCurve::none(), 0},
        {PemmoCurve::in(0.17), 170},
        {PemmoCurve::out(0.2), 200},
        {PemmoCurve::inOut(0.34), 340},
        {PemmoCurve::springy(0.25, 0.5), 3000},
        {PemmoCurve::springy(0.5, 1.0), 3000},
    };
    for (const auto &c : cases) {
        PemmoChannel channel(0);
        ASSERT_TRUE(channel.set(1, c.curve, 1000));
        EXPECT_FALSE(channel.set(1, c.curve, 1000)) << "the same target is no change";
        // At the moment of the change an instant curve is already at its target, while the others
        // still show the old value, 0.
        EXPECT_NEAR(channel.valueAt(1000), c.curve.kind == PemmoCurve::instant ? 1.0 : 0.0, 1e-9);
        EXPECT_LE(channel.endMs(), 1000 + c.restsByMs) << c.curve.kind;
        EXPECT_FALSE(channel.isMoving(channel.endMs()));
        EXPECT_DOUBLE_EQ(channel.valueAt(channel.endMs()), 1.0);
        // One millisecond before the end the value may differ from the target by 0.03 at most, so
        // the last step onto exactly 1.0 is too small to see.
        EXPECT_NEAR(channel.valueAt(channel.endMs() - 1), 1.0, 0.03) << "no jump at the end";
    }
}

TEST(PemmoCurveTest, AnUnderdampedSpringOvershoots)
{
    PemmoChannel channel(0);
    channel.set(1, PemmoCurve::springy(0.45, 0.35), 0);
    double highest = 0;
    // Sampled every 5 ms until rest. The target is 1, so a peak above 1.1 means the spring passed
    // it by more than a tenth.
    for (qint64 t = 0; t < channel.endMs(); t += 5)
        highest = std::max(highest, channel.valueAt(t));
    EXPECT_GT(highest, 1.1);
}

class PemmoMotionTest : public MascotFixture
{
protected:
    void SetUp() override
    {
        MascotFixture::SetUp();
        brain = std::make_unique<PemmoBrain>();
        // A fixed seed makes the random choices the same in each run.
        brain->setRandomSeed(7);
        brain->setSenses(&senses);
        brain->setHalfWidth(400);
        brain->setSize(230);
    }
    void TearDown() override
    {
        // The brain goes before the fixture is torn down, because it was given a pointer to the
        // senses.
        brain.reset();
        MascotFixture::TearDown();
    }
    void run(double seconds) { brain->timeline().advance(clock, qint64(seconds * 1000)); }

    std::unique_ptr<PemmoBrain> brain;
};

TEST_F(PemmoMotionTest, NightIsSetFromTheHourOfCreation)
{
    // Night spans midnight: 23:30, 0:00 and 4:59 belong to it, 5:00 and 22:59 do not. Each row
    // needs a new brain, since the hour is read at creation.
    const std::pair<QTime, bool> cases[] = {
        {QTime(23, 30), true}, {QTime(4, 59), true}, {QTime(5, 0), false}, {QTime(0, 0), true}, {QTime(22, 59), false}};
    for (const auto &[time, night] : cases) {
        clock.setNow(localAt(16, time));
        EXPECT_EQ(PemmoBrain().night(), night) << time.toString().toStdString();
    }
}

TEST_F(PemmoMotionTest, WalkTakesEvenStepsAndLeavesAlternatingPrints)
{
    // Prints fade from the brain's own list, so they are collected here as they appear. The signal
    // can also announce a removal; comparing the newest id keeps one print from being noted twice.
    std::vector<PemmoFootprint> made;
    QObject::connect(brain.get(), &PemmoBrain::printsChanged, [&] {
        if (!brain->prints().empty() && (made.empty() || brain->prints().back().id != made.back().id))
            made.push_back(brain->prints().back());
    });
    brain->runLoop(brain->walk(0.5));
    for (int step = 1; step <= 6; ++step) {
        run(0.48);
        ASSERT_EQ(made.size(), std::size_t(step)) << "one print per 0.48 s step";
        // Step 5 lands at 0.46. Step 6 would land at 0.552 and is cut to the goal of 0.5.
        EXPECT_NEAR(made.back().x, std::min(0.092 * step, 0.5), 1e-9);
        EXPECT_EQ(made.back().left, step % 2 == 1) << "left foot first";
    }
    run(1);
    EXPECT_DOUBLE_EQ(brain->x(), 0.5);
    EXPECT_FALSE(brain->lookOverride());
    EXPECT_EQ(brain->facing(), 1);
    // Each print fades 1.4 s after it was made.
    EXPECT_LE(brain->prints().size(), 3u);
    // The sixth print is at least 2.4 s old after this, well past its fading time.
    run(1.4);
    EXPECT_TRUE(brain->prints().empty());
}

TEST_F(PemmoMotionTest, WalksAreClampedAndANarrowStageSnapsToTheCentre)
{
    brain->runLoop(brain->walk(3));
    // At 0.092 a step the way from 0 to 1 takes 11 steps, about 5.3 s, so 30 s is ample.
    run(30);
    EXPECT_DOUBLE_EQ(brain->x(), 1);
    brain->runLoop(brain->walk(-0.4));
    run(30);
    EXPECT_DOUBLE_EQ(brain->x(), -0.4);
    EXPECT_EQ(brain->facing(), -1);
    brain->setHalfWidth(8);
    // No time passes between this call and the check, so the snap has to happen within the call.
    brain->runLoop(brain->walk(1));
    EXPECT_DOUBLE_EQ(brain->x(), 0) << "at once, without steps";
    EXPECT_TRUE(brain->prints().empty() || brain->prints().size() <= 3u);
}

TEST_F(PemmoMotionTest, OnlyTheEightNewestPrintsStay)
{
    // Twelve prints at one instant: the first four are pushed out, which leaves i = 4 in front.
    // Having the same age, the remaining eight all vanish together at 1400 ms.
    for (int i = 0; i < 12; ++i)
        brain->leaveFootprint(i / 12.0, i % 2 == 0);
    ASSERT_EQ(brain->prints().size(), 8u);
    EXPECT_DOUBLE_EQ(brain->prints().front().x, 4 / 12.0);
    run(1.399);
    EXPECT_EQ(brain->prints().size(), 8u);
    run(0.001);
    EXPECT_TRUE(brain->prints().empty());
}

TEST_F(PemmoMotionTest, ANewerLineReplacesTheBubbleWithItsOwnTime)
{
    brain->say(QStringLiteral("first"), 5);
    run(1);
    brain->say(QStringLiteral("second"), 2);
    EXPECT_EQ(brain->bubble(), QStringLiteral("second"));
    run(1.999);
    EXPECT_EQ(brain->bubble(), QStringLiteral("second"));
    run(0.001);
    EXPECT_FALSE(brain->bubble());
    brain->say(QStringLiteral("third"), 10);
    // This ends 6 s after the first line was said. Its 5 s timer would have cleared the third
    // bubble by now, had it survived being replaced.
    run(3);
    EXPECT_EQ(brain->bubble(), QStringLiteral("third")) << "the first line's timer is gone";
}

TEST_F(PemmoMotionTest, MoodOverrideEndsOnItsOwnTimer)
{
    brain->setMood(PemmoMood::proud, 1.3);
    run(0.5);
    brain->setMood(PemmoMood::dizzy, 1);
    // Now at 1.4 s: proud would have ended at 1.3 s, but dizzy, set at 0.5 s, holds until 1.5 s.
    run(0.9);
    EXPECT_EQ(brain->moodOverride(), PemmoMood::dizzy);
    run(0.1);
    EXPECT_FALSE(brain->moodOverride());
}

TEST_F(PemmoMotionTest, TheAnimatorRestsWhenNothingMoves)
{
    QSignalSpy frames(brain.get(), &PemmoBrain::motionChanged);
    brain->runLoop(brain->jump(0.07));
    run(3);
    EXPECT_GT(frames.count(), 10);
    EXPECT_FALSE(brain->isMoving());
    EXPECT_TRUE(brain->timeline().isEmpty());
    EXPECT_DOUBLE_EQ(brain->squash(), 0);
    EXPECT_DOUBLE_EQ(brain->hop(), 0);
}

// Every announcement redraws the figure's window: between the steps of a
// move the shown values come at most twenty-four times a second.
TEST_F(PemmoMotionTest, MovesAnnounceAtMostTwentyFourFramesASecond)
{
    const struct
    {
        const char *name;
        PemmoTask (*move)(PemmoBrain &);
    } cases[] = {
        {"look around", [](PemmoBrain &b) { return b.lookAround(); }},
        {"double blink", [](PemmoBrain &b) { return b.blinkEyes(true); }},
        {"squish", [](PemmoBrain &b) { return b.squish(0.05); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint64> times;
        const QMetaObject::Connection watch = QObject::connect(brain.get(), &PemmoBrain::motionChanged, [&] {
            // Several announcements in the same millisecond count as one.
            if (times.empty() || times.back() != clock.monotonicMs())
                times.push_back(clock.monotonicMs());
        });
        brain->runLoop(c.move(*brain));
        run(4);
        // The lambda refers to the loop's own vector, so it must be disconnected before that
        // vector goes.
        QObject::disconnect(watch);
        ASSERT_FALSE(brain->isMoving());
        ASSERT_GE(times.size(), 3u);
        // Announcements less than a frame apart: at most one per step of the move.
        int close = 0;
        // A frame at 24 a second lasts 41.67 ms, so a gap under 41 ms is less than a frame.
        for (size_t i = 1; i < times.size(); ++i)
            close += times[i] - times[i - 1] < 41 ? 1 : 0;
        EXPECT_LE(close, 3) << times.size() << " announcements over " << times.back() - times.front() << " ms";
    }
}

TEST_F(PemmoMotionTest, TimedStepsDieWithTheBrain)
{
    // Leaves three things pending at once: a bubble timer, a fading print and a walk under way.
    brain->say(QStringLiteral("bye"), 5);
    brain->leaveFootprint(0, true);
    brain->runLoop(brain->walk(1));
    run(0.2);
    brain.reset();
    // Nothing is left to run on a timetable that is gone; the clock moves on.
    clock.advance(10000);
    SUCCEED();
}

} // namespace
