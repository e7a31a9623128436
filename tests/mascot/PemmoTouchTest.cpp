/*
 * Checks how the mascot answers to touch: rubbing, poking, dragging and a file held over it. The
 * tests send pointer events straight to the brain and let time pass with run(), since many rules
 * depend on how quickly events follow each other. Touches may also raise the affinity in the
 * stored memory, but only the tests that store one first can see that. Moods, poses and lines are
 * then read back from the brain.
 */
#include "MascotFixture.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoMemory.h"
#include "mascot/PemmoTreats.h"

#include <QSignalSpy>

namespace {

class PemmoTouchTest : public MascotFixture
{
protected:
    void SetUp() override
    {
        MascotFixture::SetUp();
        // The expected lines are in English.
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        brain = std::make_unique<PemmoBrain>();
        brain->setRandomSeed(21);
        brain->setSenses(&senses);
        brain->setHalfWidth(400);
        brain->setSize(200);
    }
    void TearDown() override
    {
        brain.reset();
        MascotFixture::TearDown();
    }
    void run(double seconds) { brain->timeline().advance(clock, qint64(seconds * 1000)); }
    void storeMemory(qint64 affinity)
    {
        // Starts from a first meeting today, so apart from the affinity the memory is that of a
        // new acquaintance.
        PemmoMemory memory = PemmoMemory::firstMeeting(clock.now());
        memory.affinity = affinity;
        PemmoMemory::save(memory);
    }
    // Strokes back and forth over `y` (body-frame points) with legs of
    // `leg` points, `legs` times, `seconds` apart; records what was said.
    void stroke(double y, double leg, int legs, double seconds)
    {
        // With a size of 200 the strokes are centred on x = 100 and begin at the left end of a
        // leg.
        double x = 100 - leg / 2;
        for (int i = 0; i < legs; ++i) {
            const double to = i % 2 == 0 ? 100 + leg / 2 : 100 - leg / 2;
            // Four events a leg, all at the same instant; time passes only between legs. Looking
            // for a bubble after each event also catches a line that is soon replaced.
            for (int k = 1; k <= 4; ++k) {
                brain->rub(true, QPointF(x + (to - x) * k / 4, y), true);
                noteBubble();
            }
            x = to;
            run(seconds);
            noteBubble();
        }
    }
    void noteBubble()
    {
        // Notes a line when it differs from the one before, so a bubble that stays up is counted
        // once.
        if (brain->bubble() && (said.isEmpty() || said.last() != *brain->bubble()))
            said << *brain->bubble();
    }

    // Tests place the pointer through this by hand.
    PemmoGaze &gaze() { return m_gaze; }

    std::unique_ptr<PemmoBrain> brain;
    QStringList said;

private:
    PemmoGaze m_gaze{nullptr};
};

TEST_F(PemmoTouchTest, ZonesOfTheBody)
{
    // The zone reaches less than 0.32 of the size to either side, so 0.32 itself is outside. It
    // runs from 0.08 above the body's top, included, to 0.8, excluded. For a top at 0.56 the head
    // ends at 0.56 + 0.24 × 0.45 = 0.668, or 133.6 points; half a point to either side decides
    // between head and belly.
    const double s = 200;
    const struct
    {
        double bodyTop;
        QPointF point;
        std::optional<PemmoBrain::RubZone> zone;
    } cases[] = {
        {0.24, {s * 0.5 + s * 0.32, s * 0.5}, std::nullopt},
        {0.24, {s * 0.5 + s * 0.31, s * 0.5}, PemmoBrain::RubZone::belly},
        {0.24, {s * 0.5, s * 0.24 - s * 0.08}, PemmoBrain::RubZone::head},
        {0.24, {s * 0.5, s * 0.24 - s * 0.081}, std::nullopt},
        {0.24, {s * 0.5, s * 0.8}, std::nullopt},
        // The head ends 45 % of the way down the zone.
        {0.56, {s * 0.5, s * (0.56 + 0.24 * 0.45) - 0.5}, PemmoBrain::RubZone::head},
        {0.56, {s * 0.5, s * (0.56 + 0.24 * 0.45) + 0.5}, PemmoBrain::RubZone::belly},
        {0.38, {s * 0.5, s * (0.38 + 0.42 * 0.45) - 0.5}, PemmoBrain::RubZone::head},
        {0.25, {s * 0.5, s * (0.25 + 0.55 * 0.45) + 0.5}, PemmoBrain::RubZone::belly},
    };
    for (const auto &c : cases) {
        brain->setBodyTop(c.bodyTop);
        EXPECT_EQ(brain->rubZoneAt(c.point), c.zone) << c.bodyTop << " " << c.point.x() << "," << c.point.y();
    }
}

TEST_F(PemmoTouchTest, OnlyLongQuickReversalsMakeARub)
{
    // Legs of 6 % of the width never count, however many.
    stroke(70, 200 * 0.06, 12, 0.1);
    EXPECT_TRUE(said.isEmpty());
    EXPECT_FALSE(brain->moodOverride());
    // Slow long legs: reversals more than 1.6 s apart never gather three.
    stroke(70, 40, 6, 0.9);
    // At 0.9 s a leg, three reversals in a row span 1.8 s, just over the limit. At 0.2 s a leg, as
    // below, they span 0.4 s.
    EXPECT_TRUE(said.isEmpty());
    // Quick long legs: a rub.
    stroke(70, 40, 5, 0.2);
    EXPECT_EQ(said.size(), 1);
    EXPECT_EQ(brain->moodOverride(), PemmoMood::proud);
}

TEST_F(PemmoTouchTest, HeadRubPetsThenMeltsAndHeartsAreSpaced)
{
    storeMemory(0);
    QSignalSpy hearts(brain.get(), &PemmoBrain::heartsChanged);
    stroke(70, 40, 40, 0.2); // 8 s of rubbing
    const QStringList melting{QStringLiteral("I'm melting……")};
    // Forty legs bring just two lines: one for the start of the rub and one for its peak.
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said.last(), melting.first());
    EXPECT_EQ(PemmoMemory::load()->affinity, 1) << "one pet per rub";
    // With that spacing, hearts aged 0, 0.6 and 1.2 s can be alive together, but a fourth would be
    // 1.8 s old and gone.
    EXPECT_LE(brain->hearts().size(), 3u) << "1.3 s each, 0.6 s apart";
    EXPECT_GT(hearts.count(), 4);
    // Onto the belly: a fresh rub at stage 0.
    said.clear();
    // The change of zone ends the rub on the head, so the lines start over with a mild one instead
    // of going on from the peak.
    stroke(140, 40, 6, 0.2);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.first().contains(QStringLiteral("tickle")) || said.first().contains(QStringLiteral("belly")));
}

TEST_F(PemmoTouchTest, BellyClimaxSpinsAndRestsFourSeconds)
{
    stroke(140, 40, 25, 0.2); // 5 s
    EXPECT_TRUE(said.contains(QStringLiteral("Stop stop! I can't breathe")));
    EXPECT_EQ(brain->moodOverride(), PemmoMood::dizzy);
    run(2);
    // The turn may go either way, hence the absolute value.
    EXPECT_NEAR(std::abs(brain->spin()), 360, 1e-6) << "a full turn";
    said.clear();
    stroke(140, 40, 10, 0.2); // within the 4 s after the climax
    EXPECT_TRUE(said.isEmpty());
}

TEST_F(PemmoTouchTest, OnlyTheFirstFiveTouchesOfADayCount)
{
    // Five counted touches take 27 to 32, past the 30 where the next stage begins. The sixth still
    // adds to the pokes of the day but gives no point.
    storeMemory(27);
    // Set up before the touches, so that no signal can be missed.
    QSignalSpy treats(&PemmoTreats::shared(), &PemmoTreats::treat);
    for (int i = 1; i <= 6; ++i)
        brain->pet(clock.now());
    const PemmoMemory memory = *PemmoMemory::load();
    EXPECT_EQ(memory.affinity, 32);
    EXPECT_EQ(memory.pokesToday, 6);
    EXPECT_TRUE(memory.pendingGrowth) << "30 lifts the stage";
    EXPECT_EQ(memory.grownStage, 2);
    // The treat comes later through the event loop, which wait() runs in real time; the test's
    // clock has no part in it.
    EXPECT_TRUE(treats.wait(10000));
    // Next local day: counts again.
    clock.advance(24 * 3600 * 1000);
    // The daily limit has started again, so this touch gives a point: 32 becomes 33.
    EXPECT_EQ(brain->pet(clock.now())->affinity, 33);
}

TEST_F(PemmoTouchTest, WithoutAMemoryPokesStoreNothing)
{
    for (int i = 0; i < 6; ++i) {
        brain->poke(true);
        // Long enough apart that the pokes don't add up to dizziness, whose line is not in the
        // list below.
        run(2.1);
        noteBubble();
    }
    // Poking must not create a memory by itself; here none was stored beforehand.
    EXPECT_FALSE(Defaults::shared().contains(QLatin1String(PemmoMemory::key)));
    const QStringList pokeLines{"Hey, I'm here",       "Hey, that tickles!", "Want me to take a look?",
                                "Leave the Mac to me", "I'm extra bouncy",   "Let's keep it easy today"};
    for (const QString &line : said)
        EXPECT_TRUE(pokeLines.contains(line)) << line.toStdString();
}

TEST_F(PemmoTouchTest, ThreeQuickPokesMakeItDizzy)
{
    brain->poke(true);
    run(0.5);
    brain->poke(true);
    run(0.5);
    brain->poke(true);
    EXPECT_EQ(brain->bubble(), QStringLiteral("Whoa, dizzy…"));
    EXPECT_EQ(brain->moodOverride(), PemmoMood::dizzy);
    // The third poke used up the count, so this one is the first of a new series although it
    // follows at once.
    brain->poke(true);
    EXPECT_NE(brain->bubble(), QStringLiteral("Whoa, dizzy…")) << "counting starts again";
}

TEST_F(PemmoTouchTest, APokeWakesADozingMascot)
{
    // The pointer stays where it is, and after 70 s without anything happening the mascot dozes
    // off.
    gaze().update(QPointF(5, 5));
    brain->runLoop(brain->runLife(gaze()));
    run(70);
    ASSERT_TRUE(brain->sleepy());
    brain->poke(true);
    EXPECT_FALSE(brain->sleepy());
    EXPECT_EQ(brain->bubble(), QStringLiteral("I wasn't sleeping!"));
    // Besides waking, the poke marks that the mascot has to go back to its place.
    EXPECT_TRUE(brain->needsHome());
    brain->stopLoop();
}

TEST_F(PemmoTouchTest, RubberBandAndDragLimits)
{
    // A pull as large as the limit moves half of it, and an enormous pull comes close to the limit
    // without passing it. A limit of zero gives zero, not a division by zero.
    EXPECT_DOUBLE_EQ(PemmoBrain::band(10, 10), 5);
    EXPECT_DOUBLE_EQ(PemmoBrain::band(-10, 10), -5);
    EXPECT_NEAR(PemmoBrain::band(1e12, 10), 10, 1e-6);
    EXPECT_DOUBLE_EQ(PemmoBrain::band(5, 0), 0);
    // Pull and fling are far beyond any real gesture and point in opposite directions, so neither
    // may carry the pose past its limits.
    const struct
    {
        QSizeF translation;
        double fling;
    } cases[] = {{{1e6, 1e6}, -1e6}, {{-1e6, -1e6}, 1e6}, {{50, 0}, 0}, {{0, 0}, 1e9}};
    for (const auto &c : cases) {
        brain->drag(c.translation, c.fling);
        // Two seconds let the lean and the squash reach their targets, so the limits are checked
        // on the final pose.
        run(2);
        EXPECT_LE(std::abs(brain->lean()), 0.2 + 1e-9);
        EXPECT_GE(brain->squash(), -0.12 - 1e-9);
        EXPECT_LE(brain->squash(), 0.1 + 1e-9);
        EXPECT_LE(std::abs(brain->lookOverride()->width()), 1.0);
        EXPECT_LE(std::abs(brain->lookOverride()->height()), 1.0);
        // 0.45 of the size is 90 points, the same limit that band() gets at the end of this test.
        EXPECT_LE(std::abs(brain->drag().width()), 200 * 0.45);
    }
    // A fling alone leans by at most 0.18.
    brain->drag(QSizeF(0, 0), -1e9);
    run(2);
    // A fling to the left, which is negative, leans by a positive amount.
    EXPECT_NEAR(brain->lean(), 0.18, 1e-9);
    // The lean is worked out afresh: many events at the same place lean the same.
    for (int i = 0; i < 50; ++i)
        brain->drag(QSizeF(40, 0), 0);
    run(2);
    // If each event added to the lean, fifty of them would give far more than this single value.
    EXPECT_NEAR(brain->lean(), PemmoBrain::band(40, 90) / 200 * 0.35, 1e-9);
}

TEST_F(PemmoTouchTest, ReleasesByStretchAndSpeed)
{
    // A short stretch only clears the surprise.
    brain->drag(QSizeF(20, 0), 0);
    brain->endDrag(QSizeF(0, 0));
    EXPECT_FALSE(brain->moodOverride());
    EXPECT_FALSE(brain->dragging());
    run(3);
    EXPECT_NEAR(brain->drag().width(), 0, 1e-9);
    // Long stretches: proud, two release lines in the brain's life.
    int lines = 0;
    // The mood comes with each long release, the line with the first two only. The third finds the
    // count used up.
    for (int i = 0; i < 3; ++i) {
        brain->drag(QSizeF(300, 0), 0);
        run(1);
        brain->endDrag(QSizeF(0, 0));
        EXPECT_EQ(brain->moodOverride(), PemmoMood::proud);
        lines += brain->bubble().has_value() ? 1 : 0;
        run(3);
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(brain->dragLines(), 2);
    // Flings: 2600 is not one, 2601 leftwards spins back a turn, even when quiet.
    brain->setChatty(0);
    // A stretch of 10 points is short, so what happens on release depends on the speed alone.
    brain->drag(QSizeF(10, 0), 0);
    brain->endDrag(QSizeF(-2600, 0));
    EXPECT_NE(brain->moodOverride(), PemmoMood::dizzy);
    run(3);
    // The spin adds up over turns, so the expected value is a full turn back from here, not from
    // zero.
    const double spin = brain->spin();
    brain->drag(QSizeF(10, 0), 0);
    brain->endDrag(QSizeF(-2601, 0));
    EXPECT_EQ(brain->moodOverride(), PemmoMood::dizzy);
    // Said although chattiness is 0: the answer to a fling isn't held back like small talk.
    EXPECT_EQ(brain->bubble(), QStringLiteral("Whoa, too fast…"));
    run(5);
    EXPECT_NEAR(brain->spin(), spin - 360, 1e-6);
}

TEST_F(PemmoTouchTest, AFileOverItMakesItHungry)
{
    gaze().update(QPointF(5, 5));
    brain->runLoop(brain->runLife(gaze()));
    run(70);
    ASSERT_TRUE(brain->sleepy());
    // The life loop ends first, so it can't change the pose while the file is held over the
    // mascot. It stays asleep until the hover wakes it.
    brain->stopLoop();
    brain->feedHover(true, true);
    EXPECT_FALSE(brain->sleepy());
    EXPECT_TRUE(brain->hungry());
    EXPECT_EQ(brain->bubble(), QStringLiteral("Is that for me?"));
    EXPECT_EQ(brain->moodOverride(), PemmoMood::surprised);
    // Gives the hungry pose time to settle before its squash and look are measured.
    run(2.5);
    EXPECT_NEAR(brain->squash(), -0.06, 0.01);
    EXPECT_NEAR(brain->lookOverride()->height(), -0.8, 0.02);
    // The mood changed meanwhile: leaving keeps it; the pose goes.
    brain->setMood(PemmoMood::proud, 10);
    brain->feedHover(false, true);
    EXPECT_EQ(brain->moodOverride(), PemmoMood::proud);
    run(2);
    EXPECT_NEAR(brain->squash(), 0, 1e-6);
    // The look is released altogether, not just set to the middle, so other behaviour can direct
    // the eyes again.
    EXPECT_FALSE(brain->lookOverride());
    EXPECT_FALSE(brain->hungry());
}

} // namespace
