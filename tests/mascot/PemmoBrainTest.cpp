/*
 * Runs PemmoBrain through seconds or hours of simulated time and checks what it does, without any
 * real waiting. A test starts a loop with runLoop or setMode, moves time on with run or
 * runWithPointer, and then reads the brain's state or counts its signals. Input comes from the
 * gaze, the fake frontmost application and the scripted senses, which tests may change while the
 * loop is running. Tests that need another hour set the clock first and then build a new brain.
 */
#include "mascot/PemmoBrain.h"
#include "MascotFixture.h"
#include "foundation/Defaults.h"

#include <QSignalSpy>

namespace {

class PemmoBrainTest : public MascotFixture
{
protected:
    // The base goes first so that the manual clock and test rhythm are installed before the brain
    // is built. The fixed seed makes the brain's random choices the same on each run.
    void SetUp() override
    {
        MascotFixture::SetUp();
        clock.setNow(localAt(16, QTime(10, 0)));
        gaze = std::make_unique<PemmoGaze>(nullptr);
        brain = std::make_unique<PemmoBrain>();
        brain->setRandomSeed(11);
        brain->setSenses(&senses);
        brain->setHalfWidth(400);
        brain->setSize(230);
    }
    // The brain is destroyed while the clock and rhythm are still installed; the base then takes
    // them away.
    void TearDown() override
    {
        brain.reset();
        MascotFixture::TearDown();
    }
    // Time moves in whole milliseconds: run(0.3) advances by 300.
    void run(double seconds) { brain->timeline().advance(clock, qint64(seconds * 1000)); }
    // Runs the life loop with the pointer moving every `every` seconds over `seconds`.
    void runWithPointer(double seconds, double every)
    {
        for (double t = 0; t < seconds; t += every) {
            gaze->update(QPointF(10 + std::fmod(t, 2) * 20, 10));
            run(every);
        }
    }

    std::unique_ptr<PemmoGaze> gaze;
    std::unique_ptr<PemmoBrain> brain;
};

// Each case looks one second before its limit and again 15 seconds later, which leaves 14 seconds
// to walk to an end and sit down. For the 20 second case that means at 19 and at 34 seconds.
TEST_F(PemmoBrainTest, DozesAtTheNearerEndWhenThePointerRests)
{
    const struct
    {
        QTime time;
        bool codingApp;
        double dozesAfter;
    } cases[] = {
        {QTime(10, 0), false, 45}, {QTime(23, 30), false, 20}, {QTime(23, 30), true, 45}, // the night owl keeps going
    };
    for (const auto &c : cases) {
        clock.setNow(localAt(16, c.time));
        rhythm.start();
        front.bringToFront(c.codingApp ? QStringLiteral("com.apple.Terminal") : QString());
        brain = std::make_unique<PemmoBrain>();
        brain->setRandomSeed(3);
        brain->setSenses(&senses);
        brain->setHalfWidth(400);
        // The pointer's rest is timed from this update, so it comes after the clock has been set
        // for the case.
        gaze->update(QPointF(5, 5));
        brain->runLoop(brain->runLife(*gaze));
        run(c.dozesAfter - 1);
        EXPECT_FALSE(brain->sleepy()) << c.time.toString().toStdString();
        EXPECT_NE(brain->bubble(), QStringLiteral("Getting sleepy, gonna nap over here"));
        run(15);
        EXPECT_TRUE(brain->sleepy()) << c.time.toString().toStdString();
        EXPECT_TRUE(brain->sitting());
        EXPECT_DOUBLE_EQ(std::abs(brain->x()), 0.9);
        // Asleep, it floats a sleep mark every 2.6 s.
        const int marks = brain->zzz();
        // 10.4 seconds has room for four marks; asking for three allows for where in the cycle the
        // count began.
        run(2.6 * 4);
        EXPECT_GE(brain->zzz() - marks, 3);
        brain->stopLoop();
    }
}

TEST_F(PemmoBrainTest, APointerMovingDuringTheWalkToBedBringsItBack)
{
    gaze->update(QPointF(5, 5));
    brain->runLoop(brain->runLife(*gaze));
    // Wait for the doze to begin: its line appears as it sets off.
    bool setOff = false;
    // Up to 60 seconds in steps of 0.1, well past the 45 second limit at this hour. The short
    // steps catch the start of the walk closely, so the extra second that follows ends while it is
    // still under way.
    for (int i = 0; i < 600 && !setOff; ++i) {
        run(0.1);
        setOff = brain->bubble() == QStringLiteral("Getting sleepy, gonna nap over here");
    }
    ASSERT_TRUE(setOff);
    run(1);
    gaze->update(QPointF(60, 60));
    run(6);
    EXPECT_FALSE(brain->sitting());
    EXPECT_FALSE(brain->sleepy());
    // Walks home on the next turn.
    runWithPointer(8, 1);
    EXPECT_LT(std::abs(brain->x()), 0.55) << "back near the centre";
}

TEST_F(PemmoBrainTest, InTheBackgroundItNeitherBlinksNorDozes)
{
    senses.active = false;
    gaze->update(QPointF(5, 5));
    double widestBlink = 0;
    qint64 longestPause = 0;
    // The peak is taken from the signal, because a blink can open and close within a one second
    // step and be missed by reading it between steps.
    QObject::connect(brain.get(), &PemmoBrain::motionChanged,
                     [&] { widestBlink = std::max(widestBlink, brain->blink()); });
    brain->runLoop(brain->runLife(*gaze));
    for (int i = 0; i < 120; ++i) {
        // The time until the loop next wakes, read before each step. The bound below holds it to
        // 10 seconds, so the loop slows down in the background but does not stop.
        longestPause = std::max(longestPause, brain->timeline().nextDeadline() - clock.monotonicMs());
        run(1);
    }
    EXPECT_EQ(widestBlink, 0);
    EXPECT_FALSE(brain->sleepy());
    EXPECT_LE(longestPause, 10000);
    // Active again: blinks on the first turns.
    senses.active = true;
    runWithPointer(10, 0.5);
    EXPECT_GT(widestBlink, 0.5);
}

TEST_F(PemmoBrainTest, BreakRemindersNeedAChattyAwakeUndraggedMascot)
{
    const struct
    {
        int chatty;
        bool reminded;
    } cases[] = {{1, true}, {0, false}};
    for (const auto &c : cases) {
        // Starts the stretch again, or the second case would carry on from the 92 minutes of the
        // first. It must also clear the count of reminders, as that case expects 0 after the first
        // left 1.
        rhythm.resetSession(clock.now());
        brain = std::make_unique<PemmoBrain>();
        brain->setRandomSeed(5);
        brain->setSenses(&senses);
        brain->setHalfWidth(400);
        brain->setChatty(c.chatty);
        QSignalSpy water(brain.get(), &PemmoBrain::waterChanged);
        brain->runLoop(brain->runLife(*gaze));
        runWithPointer(89 * 60, 20);
        EXPECT_EQ(water.count(), 0) << "none before 90 minutes";
        // Goes from 89 to 92 minutes, across the 90 minute mark.
        runWithPointer(3 * 60, 20);
        EXPECT_EQ(water.count() > 0, c.reminded) << "chatty " << c.chatty;
        EXPECT_EQ(rhythm.reminded(), c.reminded ? 1 : 0);
        brain->stopLoop();
    }
}

TEST_F(PemmoBrainTest, SystemIdleStartsANewStretchAndMarksTheUserAway)
{
    gaze->update(QPointF(5, 5));
    brain->runLoop(brain->runLife(*gaze));
    // Long enough to doze off, which shows that being asleep does not by itself mark the user as
    // away.
    run(70);
    ASSERT_TRUE(brain->sleepy());
    EXPECT_FALSE(brain->awayFromMac());
    senses.idle = 301;
    run(3);
    EXPECT_TRUE(brain->awayFromMac());
    // The stretch must have restarted within the three seconds just run, not back when the loop
    // began.
    EXPECT_LE(rhythm.workStart().secsTo(clock.now()), 3);
    // Unknown idle time never resets the stretch.
    senses.idle = std::nullopt;
    const QDateTime start = rhythm.workStart();
    run(30);
    EXPECT_EQ(rhythm.workStart(), start);
}

TEST_F(PemmoBrainTest, PatrolCancelledMidWalkLeavesItReadyToGoHome)
{
    brain->runLoop(brain->runPatrol());
    run(0.3);
    // A target other than 0 shows that the walk has begun, so the stop below really interrupts
    // one.
    ASSERT_NE(brain->targetX(), 0);
    brain->stopLoop();
    EXPECT_FALSE(brain->peeking());
    EXPECT_FALSE(brain->lookOverride());
    EXPECT_TRUE(brain->needsHome());
    // The life loop walks it home first.
    gaze->update(QPointF(5, 5));
    brain->runLoop(brain->runLife(*gaze));
    runWithPointer(10, 1);
    EXPECT_FALSE(brain->needsHome());
}

TEST_F(PemmoBrainTest, PatrolPeeksBetweenWalks)
{
    QSignalSpy peeks(brain.get(), &PemmoBrain::peekingChanged);
    brain->runLoop(brain->runPatrol());
    run(30);
    // The signal marks both the start and the end of a peek, so four signals make two peeks.
    EXPECT_GE(peeks.count(), 4);
    EXPECT_LE(std::abs(brain->targetX()), 1.0);
}

TEST_F(PemmoBrainTest, SweepFeedsCrumbsAndClearsThemWhenItEnds)
{
    brain->runLoop(brain->runSweep());
    int most = 0;
    for (int i = 0; i < 50; ++i) {
        run(0.1);
        most = std::max<int>(most, int(brain->crumbs().size()));
        for (const PemmoCrumb &crumb : brain->crumbs()) {
            // At size 230 the crumbs start between 161 and 299 from the middle, on either side;
            // 1e-9 absorbs rounding.
            EXPECT_GE(std::abs(crumb.from.x()), 230 * 0.7 - 1e-9);
            EXPECT_LE(std::abs(crumb.from.x()), 230 * 1.3 + 1e-9);
        }
    }
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 2) << "each crumb lives 0.52 s";
    brain->stopLoop();
    EXPECT_TRUE(brain->crumbs().empty());
    EXPECT_FALSE(brain->needsHome());
}

TEST_F(PemmoBrainTest, TheOutfitFollowsTheHourInTheLoop)
{
    // Ten seconds before 11:30, so the 30 second run crosses the change of outfit. A count of 1
    // shows that the look is announced when it changes and not on each turn.
    clock.setNow(localAt(16, QTime(11, 29, 50)));
    brain = std::make_unique<PemmoBrain>();
    brain->setSenses(&senses);
    ASSERT_EQ(brain->currentLook(), PemmoLook(PemmoLook::plain));
    QSignalSpy changed(brain.get(), &PemmoBrain::lookChanged);
    brain->runLoop(brain->runLife(*gaze));
    runWithPointer(30, 2);
    EXPECT_EQ(brain->currentLook(), PemmoLook(PemmoLook::lunch));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PemmoBrainTest, ModeOffPutsTheMascotBackAwake)
{
    // setMode starts the patrol by itself, without runLoop. Turning it off puts x back to 0 at
    // once, yet needsHome stays set.
    brain->setMode(QStringLiteral("patrol"));
    run(2);
    brain->setMode(QStringLiteral("off"));
    EXPECT_DOUBLE_EQ(brain->x(), 0);
    EXPECT_FALSE(brain->sleepy());
    EXPECT_FALSE(brain->sitting());
    EXPECT_TRUE(brain->needsHome());
}

} // namespace
