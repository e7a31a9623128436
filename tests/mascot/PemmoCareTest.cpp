/*
 * Runs the mascot brain's spoken and emotional reactions to care events (meals, new flavours,
 * changes of disk room and heat, finished jobs) on a clock that run() moves by hand. A reaction is
 * a task handed to spawn(); its first step can show at once, and later steps come as the timeline
 * advances. The tests then read the bubble, the mood override and the celebrate counter at chosen
 * moments. These build up within a test, so an added or changed run() shifts every check after it.
 */
#include "MascotFixture.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoVitals.h"

#include <QSignalSpy>

namespace {

using Disk = PemmoVitals::Disk;

PemmoVitals vitals(Disk disk, qint64 free = 5'000'000'000, bool hot = false, bool memoryFull = false,
                   bool tired = false)
{
    PemmoVitals v;
    v.disk = disk;
    v.free = free;
    v.hot = hot;
    v.memoryFull = memoryFull;
    v.tired = tired;
    return v;
}

class PemmoCareTest : public MascotFixture
{
protected:
    void SetUp() override
    {
        MascotFixture::SetUp();
        brain = std::make_unique<PemmoBrain>();
        brain->setRandomSeed(41);
        brain->setSenses(&senses);
    }
    void TearDown() override
    {
        // The brain holds the address of the fixture's senses, so it goes before the base fixture
        // is torn down.
        brain.reset();
        MascotFixture::TearDown();
    }
    void run(double seconds) { brain->timeline().advance(clock, qint64(seconds * 1000)); }
    // No bubble and an empty bubble both read as an empty string here; a test that must tell them
    // apart asks the brain directly.
    QString bubble() const { return brain->bubble().value_or(QString()); }

    std::unique_ptr<PemmoBrain> brain;
};

TEST_F(PemmoCareTest, MealLines)
{
    // The fourth meal of 5000 bytes gets the full-for-today line, zero bytes drop the amount from
    // the sentence, and amounts are decimal: 1'500'000'000 reads 1.5 GB.
    const struct
    {
        qint64 bytes;
        int meals;
        const char *line;
    } cases[] = {
        {5000, 4, "I'm full for today. Caches grow back, no need to keep cleaning"},
        {0, 1, "*burp* So full"},
        {1'500'000'000, 2, "*burp* Ate 1.5 GB, so full"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PemmoBrain::mealLine(c.bytes, c.meals), QString::fromUtf8(c.line));
}

TEST_F(PemmoCareTest, GrowthComesAtOnceOrAfterTheMeal)
{
    const QString grown = QStringLiteral("I set! Now I live in a cup");
    brain->spawn(brain->onMeal(false, 0, 1, PemmoStage(PemmoStage::cup), true));
    EXPECT_EQ(bubble(), grown);
    EXPECT_EQ(brain->celebrate(), 1);
    run(5);
    // With true as first argument the growth waits: nothing at 0.35 + 3.19 = 3.54 s, the line and
    // a second celebration by 3.56 s.
    brain->spawn(brain->onMeal(true, 100, 1, PemmoStage(PemmoStage::cup), true));
    EXPECT_NE(bubble(), grown);
    run(0.35 + 3.19);
    EXPECT_EQ(brain->celebrate(), 1);
    run(0.02);
    EXPECT_EQ(bubble(), grown);
    EXPECT_EQ(brain->celebrate(), 2);
}

TEST_F(PemmoCareTest, NewFlavoursAreNamedThenDescribed)
{
    brain->spawn(brain->onNewFlavors({PemmoFlavor::logs}, true));
    // The name is up at 1.1 s and the description has replaced it by 3.7 s.
    run(0.4 + 0.7);
    EXPECT_EQ(bubble(), QStringLiteral("New flavor: Logs & Crash Reports!"));
    run(2.6);
    EXPECT_EQ(bubble(), QStringLiteral("Like old newspapers: bland but bulky"));
    run(5);
    brain->setChatty(0);
    brain->spawn(brain->onNewFlavors({PemmoFlavor::logs, PemmoFlavor::trash}, false));
    run(0.4);
    EXPECT_EQ(bubble(), QStringLiteral("2 new flavors at once!")) << "said whatever the chattiness";
    run(2.8);
    EXPECT_EQ(bubble(), QStringLiteral("Right-click me to see the collection"));
}

TEST_F(PemmoCareTest, MoreRoomIsARelief)
{
    const struct
    {
        Disk from;
        Disk to;
        bool quiet;
        const char *line;
        int celebrations;
    } cases[] = {
        {Disk::crowded, Disk::tight, false, "A little roomier now", 0},
        {Disk::tight, Disk::roomy, false, "Ahh, room to stretch again~", 1},
        {Disk::tight, Disk::roomy, true, "", 1},
    };
    for (const auto &c : cases) {
        // A fresh brain for each row starts the celebrate counter at zero and drops the last row's
        // proud mood.
        brain = std::make_unique<PemmoBrain>();
        brain->spawn(brain->remarkVitals(vitals(c.from), vitals(c.to), c.quiet, true));
        EXPECT_EQ(bubble(), QString::fromUtf8(c.line));
        run(2);
        EXPECT_EQ(brain->celebrate(), c.celebrations);
        EXPECT_EQ(brain->moodOverride(), PemmoMood::proud);
    }
}

TEST_F(PemmoCareTest, EachConditionIsRemarkedOnOnceADay)
{
    brain->spawn(brain->remarkVitals(vitals(Disk::roomy), vitals(Disk::crowded, 2'000'000'000), false, true));
    EXPECT_EQ(bubble(), QStringLiteral("So squished! Only 2 GB left. Feed me some junk?"));
    EXPECT_EQ(brain->moodOverride(), PemmoMood::worried);
    run(4);
    // Tight after crowded: already covered today.
    brain->spawn(brain->remarkVitals(vitals(Disk::roomy), vitals(Disk::tight), false, true));
    EXPECT_FALSE(brain->bubble());
    // With a bubble showing nothing is remarked and nothing stored.
    brain->say(QStringLiteral("busy"), 10);
    // The new state is both hot and out of room, so it would have something to say; an unchanged
    // store means the day's remark is not used up while another bubble is showing.
    const QVariantMap before = Defaults::shared().dictionaryValue(QStringLiteral("pemmoVitalsSaid")).value();
    brain->spawn(brain->remarkVitals(vitals(Disk::roomy), vitals(Disk::roomy, 0, true), false, true));
    EXPECT_EQ(bubble(), QStringLiteral("busy"));
    EXPECT_EQ(Defaults::shared().dictionaryValue(QStringLiteral("pemmoVitalsSaid")).value(), before);
}

TEST_F(PemmoCareTest, KindsInRemarkOrderAndNoNegativeRoom)
{
    // Memory is not full in this state, so its kind drops out and the others keep their order.
    EXPECT_EQ(vitals(Disk::crowded, 1, true, false, true).kinds(),
              (QList<PemmoVitals::Kind>{PemmoVitals::Kind::crowded, PemmoVitals::Kind::hot, PemmoVitals::Kind::tired}));
    EXPECT_TRUE(vitals(Disk::roomy).kinds().isEmpty());
    EXPECT_EQ(PemmoVitals::line(PemmoVitals::Kind::tight, -5), QStringLiteral("A bit cramped… only 0 KB left"));
}

TEST_F(PemmoCareTest, AFinishedJobIsCelebrated)
{
    brain->moodChanged(PemmoMood::focused, PemmoMood::proud, true);
    EXPECT_EQ(brain->celebrate(), 1);
    run(3);
    EXPECT_NEAR(brain->spin(), 360, 1e-6);
    // Work ending in happy instead of proud brings a short surprise, gone by 1.41 s, and leaves
    // the counter at 1.
    brain->moodChanged(PemmoMood::focused, PemmoMood::happy, true);
    EXPECT_EQ(brain->moodOverride(), PemmoMood::surprised);
    run(1.41);
    EXPECT_FALSE(brain->moodOverride());
    EXPECT_EQ(brain->celebrate(), 1);
}

} // namespace
