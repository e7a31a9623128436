/*
 * Checks the stored record of Pemmo's life: its JSON form, visits, meals, affinity and the stages
 * that follow from it. Some tests change a PemmoMemory in hand, passing the time and zone; others
 * use static calls such as recordMeal, visitNow and takePending, which work on the record kept in
 * Defaults. Meals and growth stay pending in that record until takePending hands them over once.
 * The later tests cover what depends on the record: the signal of PemmoTreats, pets and tastes
 * written from several threads, and the stage PemmoAppearance shows.
 */
#include "mascot/PemmoMemory.h"
#include "MascotFixture.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoAppearance.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoDex.h"
#include "mascot/PemmoTreats.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <thread>
#include <vector>

namespace {

// A fixed zone keeps the day boundaries in these tests the same on every machine.
const QTimeZone utc = QTimeZone::utc();

QDateTime utcAt(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), utc);
}

class PemmoMemoryTest : public MascotFixture
{};

TEST_F(PemmoMemoryTest, OlderRecordsDecodeWithDefaultsAndUndatedOnesAreKeptAside)
{
    // 2001-01-01 plus 100 s / 200 s, without the later keys.
    const QByteArray older = R"({"firstMet":100,"lastSeen":200,"affinity":12})";
    const std::optional<PemmoMemory> read = PemmoMemory::fromJson(older);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->streak, 1);
    EXPECT_EQ(read->daysTogether, 1);
    EXPECT_EQ(read->grownStage, 1);
    EXPECT_EQ(read->affinity, 12);
    EXPECT_EQ(read->firstMet, QDateTime(QDate(2001, 1, 1), QTime(0, 1, 40), utc));

    const QByteArray undated = R"({"lastSeen":200,"affinity":80})";
    // firstMet is the one date that cannot be defaulted: without it the whole record is refused,
    // even with a valid affinity.
    EXPECT_FALSE(PemmoMemory::fromJson(undated));
    Defaults::shared().setValue(QLatin1String(PemmoMemory::key), undated);
    // The stored bytes cannot be decoded, so this meal starts a new record and the old bytes move
    // to asideKey unchanged. The affinity of 1 below is the meal's own point; the old 80 is not
    // carried over.
    PemmoMemory::recordMeal(1000);
    const std::optional<PemmoMemory> fresh = PemmoMemory::load();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->meals, 1);
    EXPECT_EQ(fresh->affinity, 1) << "a first meeting";
    EXPECT_EQ(Defaults::shared().dataValue(QLatin1String(PemmoMemory::asideKey)), undated);
}

TEST_F(PemmoMemoryTest, StoredFormRoundTripsWithTheSixteenKeys)
{
    PemmoMemory memory = PemmoMemory::firstMeeting(utcAt(1, 9));
    memory.affinity = 42;
    // Larger than 32 bits can hold, so a narrowed byte count would fail the round trip.
    memory.freedBytes = 5'000'000'000;
    memory.pendingGrowth = true;
    const QJsonObject o = QJsonDocument::fromJson(memory.toJson()).object();
    // Adding or dropping a stored key fails here, so the number has to change along with the
    // format.
    EXPECT_EQ(o.size(), 16);
    EXPECT_DOUBLE_EQ(o.value("firstMet").toDouble(),
                     double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), utc).secsTo(utcAt(1, 9))));
    EXPECT_EQ(PemmoMemory::fromJson(memory.toJson()), memory);
}

TEST_F(PemmoMemoryTest, StageFollowsAffinity)
{
    // The thresholds 30, 100 and 250 belong to the higher stage, and a negative affinity still
    // gives the first one.
    const std::pair<int, PemmoStage::Value> cases[] = {
        {29, PemmoStage::liquid},     {30, PemmoStage::cup},   {99, PemmoStage::cup},   {100, PemmoStage::unmolding},
        {249, PemmoStage::unmolding}, {250, PemmoStage::done}, {-5, PemmoStage::liquid}};
    for (const auto &[affinity, stage] : cases)
        EXPECT_EQ(PemmoStage::forAffinity(affinity).value(), stage) << affinity;
    EXPECT_FALSE(PemmoStage::fromRawValue(0));
    EXPECT_FALSE(PemmoStage::fromRawValue(5));
}

TEST_F(PemmoMemoryTest, TimeOfDayByHour)
{
    using T = PemmoMemory::TimeOfDay;
    // Late night runs across midnight: 23 and 4 both belong to it, and morning starts at 5.
    const std::pair<int, T> cases[] = {{23, T::lateNight}, {4, T::lateNight},  {5, T::morning},
                                       {10, T::noon},      {14, T::afternoon}, {18, T::evening}};
    for (const auto &[hour, time] : cases)
        EXPECT_EQ(PemmoMemory::timeOfDay(hour), time) << hour;
}

TEST_F(PemmoMemoryTest, VisitsGreetByTheGapAndCountDays)
{
    using K = PemmoMemory::Greeting::Kind;
    PemmoMemory memory = PemmoMemory::firstMeeting(utcAt(1, 9));
    // Same day: nothing within half an hour, then a same-day greeting.
    EXPECT_FALSE(memory.visit(utcAt(1, 9, 20), utc));
    // 9:51 is 31 minutes after the silent visit at 9:20, so the half hour is over whichever
    // earlier visit the gap is counted from.
    const std::optional<PemmoMemory::Greeting> later = memory.visit(utcAt(1, 9, 51), utc);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->kind, K::sameDay);
    EXPECT_EQ(memory.affinity, 0);
    // Daily visits up to a streak of 7.
    std::optional<PemmoMemory::Greeting> greeting;
    // Six visits on consecutive days raise the streak from 1 to 7 and the affinity from 0 to 12.
    // The day of the first meeting counts, so daysTogether is 7 as well.
    for (int day = 2; day <= 7; ++day)
        greeting = memory.visit(utcAt(day, 10), utc);
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->kind, K::nextDay);
    EXPECT_EQ(memory.streak, 7);
    EXPECT_EQ(greeting->milestone, 7);
    EXPECT_EQ(greeting->daysTogether, 7);
    EXPECT_EQ(greeting->time, PemmoMemory::TimeOfDay::noon);
    EXPECT_EQ(memory.affinity, 12);
    // A day skipped.
    greeting = memory.visit(utcAt(9, 23), utc);
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->kind, K::away);
    // Counted from date to date, day 7 to day 9, so a single skipped day gives 2.
    EXPECT_EQ(greeting->awayDays, 2);
    EXPECT_EQ(greeting->milestone, 0);
    EXPECT_EQ(memory.streak, 1);
    // The clock went back: no greeting, last seen follows.
    EXPECT_FALSE(memory.visit(utcAt(8, 12), utc));
    EXPECT_EQ(memory.lastSeen, utcAt(8, 12));
    EXPECT_EQ(memory.streak, 1);
}

TEST_F(PemmoMemoryTest, MealsCountTheFirstThreeOfADayForAffinity)
{
    PemmoMemory memory = PemmoMemory::firstMeeting(utcAt(1, 9));
    // addMeal returns the number of the meal within its day. The fourth still adds to meals,
    // freedBytes and pendingMeal, but gives no affinity.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(memory.addMeal(100, utcAt(1, 10 + i), utc), i);
    EXPECT_EQ(memory.affinity, 3);
    EXPECT_EQ(memory.meals, 4);
    EXPECT_EQ(memory.freedBytes, 400);
    EXPECT_EQ(memory.pendingMeal, 400);
    // One minute past midnight in the given zone starts a new day, so the count is 1 again and
    // affinity is earned once more. A negative size counts as a meal but leaves freedBytes at 400.
    EXPECT_EQ(memory.addMeal(-5, utcAt(2, 0, 1), utc), 1);
    EXPECT_EQ(memory.affinity, 4);
    EXPECT_EQ(memory.freedBytes, 400);
    EXPECT_TRUE(memory.pendingFed);
}

TEST_F(PemmoMemoryTest, AMealThatReachesACupGrows)
{
    PemmoMemory memory = PemmoMemory::firstMeeting(utcAt(1, 9));
    // One point short of the cup: the meal makes it 30, which raises grownStage to 2 and marks the
    // growth as pending.
    memory.affinity = 29;
    memory.addMeal(1, utcAt(1, 10), utc);
    EXPECT_EQ(memory.grownStage, 2);
    EXPECT_TRUE(memory.pendingGrowth);
    // An affinity of 0 alone would mean the first stage, yet growthCheck keeps the stage already
    // reached.
    memory.affinity = 0;
    memory.growthCheck();
    EXPECT_EQ(memory.grownStage, 2) << "never falls";
}

TEST_F(PemmoMemoryTest, PendingMealAndGrowthAreTakenOnce)
{
    EXPECT_FALSE(PemmoMemory::takePending()) << "nothing stored";
    PemmoMemory::recordCheckup();
    EXPECT_FALSE(PemmoMemory::takePending()) << "a checkup alone feeds nothing";

    // Sets the affinity to 29 whatever the checkup gave, so the first of the two meals crosses the
    // threshold of 30.
    PemmoMemory::update([](PemmoMemory &m) { m.affinity = 29; }, Clock::shared().now());
    PemmoMemory::recordMeal(300);
    PemmoMemory::recordMeal(200);
    // Both meals arrive as one: 300 + 200 = 500 bytes, with the stage for 29 + 2 = 31.
    const std::optional<PemmoMemory::Pending> pending = PemmoMemory::takePending();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->bytes, 500);
    EXPECT_TRUE(pending->fed);
    EXPECT_TRUE(pending->growth);
    EXPECT_EQ(pending->stage, PemmoStage::forAffinity(31));

    const std::optional<PemmoMemory> stored = PemmoMemory::load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pendingMeal, 0);
    EXPECT_FALSE(stored->pendingFed);
    EXPECT_FALSE(stored->pendingGrowth);
    EXPECT_EQ(stored->freedBytes, 500) << "only what was pending is cleared";
    EXPECT_FALSE(PemmoMemory::takePending());
}

TEST_F(PemmoMemoryTest, ChangesAreAnnouncedOnTheGuiThread)
{
    QSignalSpy treats(&PemmoTreats::shared(), &PemmoTreats::treat);
    std::thread worker([] { PemmoMemory::recordCheckup(); });
    // After the join the checkup is recorded, but no event loop has run on this thread, so the
    // signal is still queued. The wait below runs the loop that delivers it.
    worker.join();
    EXPECT_EQ(treats.count(), 0) << "queued, not sent on the worker";
    ASSERT_TRUE(treats.wait(10000));
    EXPECT_EQ(PemmoMemory::load()->checkups, 1);
}

// Clean-ups record meals and tastes on workers while the GUI thread visits,
// pets and finishes checkups; every writer's load-change-save holds the lock.
TEST_F(PemmoMemoryTest, NoMealOrAffinityIsLostBetweenThreads)
{
    constexpr int eaters = 3;
    constexpr int mealsEach = 30;
    constexpr int checkups = 30;
    constexpr int pets = 8;
    // The record exists before any thread starts, so the first meeting is not part of the race.
    ASSERT_TRUE(PemmoMemory::visitNow(clock.now())) << "first meeting";
    PemmoBrain brain;
    const QString flavoured[] = {"/Users/me/Library/Logs/a.log", "/Users/me/.Trash/x", "/Users/me/Downloads/a.dmg",
                                 "/Users/me/Library/Caches/y"};
    // Read once, so pets, tastes and visits all carry the same moment. The repeated visits then
    // add no affinity to the sum checked at the end.
    const QDateTime now = clock.now();

    std::vector<std::thread> workers;
    for (int e = 0; e < eaters; ++e) {
        workers.emplace_back([] {
            for (int i = 0; i < mealsEach; ++i)
                PemmoMemory::recordMeal(10);
        });
    }
    // Each flavour is new once: +3 each, the second taste adds nothing.
    workers.emplace_back([&] {
        for (int round = 0; round < 2; ++round) {
            for (const QString &path : flavoured)
                PemmoDex::recordTastes({path}, QStringLiteral("Junk"), now, {});
        }
    });
    for (int i = 0; i < checkups; ++i) {
        PemmoMemory::recordCheckup();
        if (i < pets)
            brain.pet(now);
        PemmoMemory::visitNow(now);
    }
    for (std::thread &worker : workers)
        worker.join();

    // Loaded only after every worker has joined, so the totals are exact: 90 meals, 900 bytes and
    // an affinity of 30 + 3 + 5 + 12 = 50. An update overwritten by another thread would leave a
    // count short.
    const PemmoMemory memory = *PemmoMemory::load();
    EXPECT_EQ(memory.meals, eaters * mealsEach);
    EXPECT_EQ(memory.freedBytes, eaters * mealsEach * 10);
    EXPECT_EQ(memory.checkups, checkups);
    // All eight pets are counted, though only five of them earn affinity.
    EXPECT_EQ(memory.pokesToday, pets);
    // Checkups, the day's first three meals, the first five pets, the flavours.
    EXPECT_EQ(memory.affinity, checkups + 3 + 5 + 3 * 4);
    EXPECT_EQ(PemmoDex::load({}).entries.size(), 4);
}

TEST_F(PemmoMemoryTest, FirstVisitMeetsAndStores)
{
    const std::optional<PemmoMemory::Greeting> greeting = PemmoMemory::visitNow(clock.now());
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->kind, PemmoMemory::Greeting::Kind::firstMeet);
    EXPECT_EQ(greeting->daysTogether, 1);
    EXPECT_TRUE(PemmoMemory::load());
    // A minute later is within the silent half hour, so the visit gives no greeting.
    EXPECT_FALSE(PemmoMemory::visitNow(clock.now().addSecs(60)));
}

TEST_F(PemmoMemoryTest, AppearanceHoldsTheStageWhileAGrowthIsPending)
{
    PemmoMemory memory = PemmoMemory::firstMeeting(clock.now());
    memory.affinity = 10;
    // Saved before the appearance is built, which takes its first stage from the stored record.
    PemmoMemory::save(memory);
    PemmoAppearance appearance(false);
    ASSERT_EQ(appearance.stage(), PemmoStage(PemmoStage::liquid));
    QSignalSpy stage(&appearance, &PemmoAppearance::stageChanged);
    QSignalSpy look(&appearance, &PemmoAppearance::lookChanged);
    // Nothing changed: no signal.
    appearance.refresh(clock.now());
    EXPECT_EQ(stage.count() + look.count(), 0);
    // Growth pending beyond the next threshold: the look moves, the stage holds.
    memory.affinity = 120;
    memory.pendingGrowth = true;
    PemmoMemory::save(memory);
    appearance.refresh(localAt(16, QTime(12, 0)));
    EXPECT_EQ(look.count(), 1);
    EXPECT_EQ(appearance.stage(), PemmoStage(PemmoStage::liquid));
    memory.pendingGrowth = false;
    PemmoMemory::save(memory);
    // The time is the same as in the last refresh, so only the cleared flag can move the stage. It
    // goes from liquid to unmolding in one step, with one signal and no stop at the cup.
    appearance.refresh(localAt(16, QTime(12, 0)));
    EXPECT_EQ(appearance.stage(), PemmoStage(PemmoStage::unmolding));
    EXPECT_EQ(stage.count(), 1);
}

} // namespace
