/*
 * Exercises the hero's state: the object that joins the brain, the measured condition of the
 * machine, the stored memory and the flavour collection into what the big mascot shows. Static
 * rules such as modeFor and moodFor are checked as tables, and the live object is then driven on a
 * hand-moved clock. Two kinds of waiting take part: measurements arrive through the event loop and
 * are awaited in real time, while speech and reactions advance with run(). Because the machine,
 * treats and appearance are shared objects, SetUp and TearDown put the machine back to a neutral
 * state around each test.
 */
#include "MascotFixture.h"
#include "mascot/PemmoAppearance.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoDex.h"
#include "mascot/PemmoHeroState.h"
#include "mascot/PemmoMachine.h"
#include "mascot/PemmoMemory.h"
#include "mascot/PemmoTreats.h"
#include "support/FakeSystemStatus.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Mode = PemmoHeroState::Mode;
using Disk = PemmoVitals::Disk;

// Decimal gigabytes, matching the amounts in the mascot's lines: 3 * GB reads as 3 GB.
constexpr qint64 GB = 1'000'000'000;

platform::VolumeCapacity volumeWith(qint64 free)
{
    platform::VolumeCapacity capacity;
    capacity.ok = true;
    capacity.total = 500 * GB;
    capacity.available = free;
    return capacity;
}

// A thermal zone at `temp` with a passive trip at 85 °C.
void thermalZone(const QString &root, qint64 temp)
{
    // The files follow the Linux thermal zone layout, where temperatures are in thousandths of a
    // degree: 85000 is the 85 °C trip, so a temp of 30'000 is cool and 90'000 is past it. Calling
    // this again overwrites the same zone.
    const QString base = root + QStringLiteral("/thermal_zone0/");
    QDir().mkpath(base);
    const auto write = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        // An assertion that fails inside the lambda leaves the lambda, not the test; the failure
        // is recorded and the next file is still tried.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text + '\n');
    };
    write(base + QStringLiteral("temp"), QByteArray::number(temp));
    write(base + QStringLiteral("trip_point_0_type"), "passive");
    write(base + QStringLiteral("trip_point_0_temp"), "85000");
}

// The hero's state on the fixture's clock, with a volume, memory and thermal
// zones of the test's choosing and no low-power daemon.
class PemmoHeroTest : public MascotFixture
{
protected:
    void SetUp() override
    {
        MascotFixture::SetUp();
        // The starting point is a machine with nothing to complain about, 100 GB free and 10 of
        // 100 units of memory used, so a test changes just the figure it is about.
        volumes.figures = volumeWith(100 * GB);
        memory.physical = 100;
        memory.used = 10;
        PemmoMachine::shared().setFigures({});
        // The sources are replaced so that the real machine's heat and power mode cannot reach the
        // results; the bus address leads nowhere on purpose.
        PemmoMachine::shared().setSources(thermal.path(), QStringLiteral("unix:path=/nonexistent/vesk-test-bus"));
    }
    void TearDown() override
    {
        // The hero goes first, so that resetting the shared machine's sources and figures cannot
        // set off work in a hero about to be destroyed.
        hero.reset();
        PemmoMachine::shared().setSources({}, {});
        PemmoMachine::shared().setFigures({});
        MascotFixture::TearDown();
    }

    // A hero on a 600-point track; on screen unless told otherwise, with its
    // first measurement taken.
    PemmoHeroState &make(bool shown = true)
    {
        // A second call destroys the previous hero, and references returned earlier die with it.
        hero = std::make_unique<PemmoHeroState>();
        hero->setSenses(&senses);
        // A fixed seed makes random choices repeat; the growth test relies on its probe brain
        // using this same number.
        hero->brain()->setRandomSeed(7);
        hero->setTrackWidth(600);
        // The spy is bound to this hero and has to exist before it is shown, because being shown
        // starts the first measurement.
        measured = std::make_unique<QSignalSpy>(hero.get(), &PemmoHeroState::vitalsMeasured);
        if (shown) {
            hero->setShown(true);
            awaitMeasure();
        }
        return *hero;
    }
    // Until the measurements asked for so far are all in.
    void awaitMeasure()
    {
        // The count is taken after the request was made, so this relies on results coming through
        // the event loop and not inside the call that asked. Waiting for measuring() to end as
        // well covers several requests in a row; a check after the first signal alone could read
        // figures that are about to be replaced.
        const qsizetype before = measured->count();
        if (!QTest::qWaitFor([&] { return measured->count() > before && !hero->measuring(); }, 30000))
            ADD_FAILURE() << "no measurement";
    }
    // A new measurement after a change of the machine.
    void remeasure(bool quiet = false)
    {
        hero->refreshVitals(quiet);
        awaitMeasure();
    }
    void run(double seconds) { hero->brain()->timeline().advance(clock, qint64(seconds * 1000)); }
    QString bubble() const { return hero->brain()->bubble().value_or(QString()); }
    void storeMemory(qint64 affinity, const std::function<void(PemmoMemory &)> &change = {})
    {
        PemmoMemory stored = PemmoMemory::firstMeeting(clock.now());
        stored.affinity = affinity;
        // The grown stage is set to match the affinity, so no growth is due when the hero reads
        // the memory. The optional change runs last and can alter either value.
        stored.grownStage = PemmoStage::forAffinity(affinity).rawValue();
        if (change)
            change(stored);
        PemmoMemory::save(stored);
    }

    FakeVolumes volumes;
    FakeMemoryStats memory;
    QTemporaryDir thermal;
    std::unique_ptr<PemmoHeroState> hero;
    std::unique_ptr<QSignalSpy> measured;
};

TEST_F(PemmoHeroTest, TheLoopFollowsMotionActivityAndWork)
{
    // Missing motion or an inactive program gives off before anything else counts. The broom comes
    // before patrolling, as its row has both, and busy work without a prop or a patrol also gives
    // off, not idle.
    const struct
    {
        const char *name;
        bool motion, active;
        const char *prop;
        bool patrolling, busy;
        Mode mode;
    } rows[] = {
        {"reduced motion", false, true, "none", false, false, Mode::off},
        {"inactive", true, false, "none", false, false, Mode::off},
        {"broom", true, true, "broom", true, true, Mode::sweep},
        {"patrolling", true, true, "magnifier", true, true, Mode::patrol},
        {"busy, no prop", true, true, "none", false, true, Mode::off},
        {"idle", true, true, "none", false, false, Mode::idle},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(
            PemmoHeroState::modeFor(row.motion, row.active, QString::fromLatin1(row.prop), row.patrolling, row.busy),
            row.mode)
            << row.name;
    }

    // The brain runs the loop of the mode; the background holds the mascot
    // where it stands, reduced motion brings it home.
    PemmoHeroState &state = make();
    EXPECT_EQ(state.brain()->mode(), QStringLiteral("idle"));
    state.setProp(QStringLiteral("broom"));
    EXPECT_EQ(state.mode(), QStringLiteral("sweep"));
    EXPECT_EQ(state.brain()->mode(), QStringLiteral("sweep"));
    state.setProp(QStringLiteral("none"));
    // The two modes differ here: the hero reports off, while the brain gets hold in the background
    // and off under reduced motion.
    state.setApplicationActive(false);
    EXPECT_EQ(state.mode(), QStringLiteral("off"));
    EXPECT_EQ(state.brain()->mode(), QStringLiteral("hold"));
    state.setApplicationActive(true);
    state.setMotionAllowed(false);
    EXPECT_EQ(state.brain()->mode(), QStringLiteral("off"));
    // Home is position 0, the middle of the track.
    EXPECT_EQ(state.brain()->targetX(), 0);
    EXPECT_FALSE(state.gazeFollows());
    EXPECT_FALSE(state.busyAnimating());
    state.setBusy(true);
    EXPECT_FALSE(state.busyAnimating()) << "no busy animation without motion";
    state.setMotionAllowed(true);
    EXPECT_TRUE(state.busyAnimating());
}

TEST_F(PemmoHeroTest, TheMoodShown)
{
    PemmoVitals roomy;
    PemmoVitals crowded;
    crowded.disk = Disk::crowded;
    PemmoVitals hot;
    hot.hot = true;
    // The brain's override beats everything, as the last row shows with every other cause present.
    // A page mood such as focused or proud stands next. Happy is the one that gives way: to
    // sleepiness, to a crowded or hot machine, or to the outfit of the hour.
    const struct
    {
        const char *name;
        std::optional<PemmoMood> override;
        PemmoMood mood;
        bool sleepy;
        PemmoVitals vitals;
        PemmoLook look;
        PemmoMood shown;
    } rows[] = {
        {"dozing", std::nullopt, PemmoMood::happy, true, roomy, PemmoLook::plain, PemmoMood::sleepy},
        {"dozing while working", std::nullopt, PemmoMood::focused, true, roomy, PemmoLook::plain, PemmoMood::focused},
        {"crowded", std::nullopt, PemmoMood::happy, false, crowded, PemmoLook::plain, PemmoMood::worried},
        {"hot", std::nullopt, PemmoMood::happy, false, hot, PemmoLook::plain, PemmoMood::worried},
        {"the page's own mood wins", std::nullopt, PemmoMood::proud, false, crowded, PemmoLook::plain,
         PemmoMood::proud},
        {"offWork", std::nullopt, PemmoMood::happy, false, roomy, PemmoLook::offWork, PemmoMood::proud},
        {"nightOwl", std::nullopt, PemmoMood::happy, false, roomy, PemmoLook::nightOwl, PemmoMood::focused},
        {"bedtime", std::nullopt, PemmoMood::happy, false, roomy, PemmoLook::sleep, PemmoMood::sleepy},
        {"the brain's override", PemmoMood::dizzy, PemmoMood::happy, true, crowded, PemmoLook::sleep, PemmoMood::dizzy},
    };
    for (const auto &row : rows)
        EXPECT_EQ(PemmoHeroState::moodFor(row.override, row.mood, row.sleepy, row.vitals, row.look), row.shown)
            << row.name;
}

TEST_F(PemmoHeroTest, RoomBubbleAndBody)
{
    // Half the track minus 0.55 of the body size: 300 - 69.3 = 230.7. On a track of 100 that would
    // be 50 - 69.3, below zero, so the room is cut to 0 and the mascot stays put.
    EXPECT_EQ(PemmoHeroState::halfWidthFor(600, 126), 300 - 126 * 0.55);
    EXPECT_EQ(PemmoHeroState::halfWidthFor(100, 126), 0);
    // With no side given the position decides, and 0.3 itself is not yet far enough to flip the
    // bubble. A given side wins over any position, as 0.9 and -0.9 show.
    EXPECT_TRUE(PemmoHeroState::bubbleLeftFor(QVariant(), 0.31));
    EXPECT_FALSE(PemmoHeroState::bubbleLeftFor(QVariant(), 0.3));
    EXPECT_FALSE(PemmoHeroState::bubbleLeftFor(false, 0.9));
    EXPECT_TRUE(PemmoHeroState::bubbleLeftFor(true, -0.9));
    const QString status = QStringLiteral("Scanning caches…");
    // The status text is a fallback: it shows while the hero is busy, the mascot is chatty at all
    // and the brain has no bubble of its own.
    EXPECT_EQ(PemmoHeroState::bubbleFor(std::nullopt, true, 1, status), status);
    EXPECT_EQ(PemmoHeroState::bubbleFor(std::nullopt, true, 0, status), QString()) << "quiet";
    EXPECT_EQ(PemmoHeroState::bubbleFor(std::nullopt, false, 2, status), QString()) << "not busy";
    EXPECT_EQ(PemmoHeroState::bubbleFor(QStringLiteral("Hi"), true, 1, status), QStringLiteral("Hi"));

    // The brain is sized for its room and its stage.
    storeMemory(120);
    PemmoHeroState &state = make();
    EXPECT_EQ(state.brain()->halfWidth(), 300 - 126 * 0.55);
    // A new track width reaches the brain at once: 400 - 69.3 = 330.7.
    state.setTrackWidth(800);
    EXPECT_EQ(state.brain()->halfWidth(), 400 - 126 * 0.55);
    EXPECT_EQ(state.stage(), PemmoStage(PemmoStage::unmolding));
    // The top of the body depends on the stage and falls from 0.56 for liquid through 0.38 for cup
    // to 0.25 here.
    EXPECT_EQ(state.brain()->bodyTop(), 0.25);
    EXPECT_EQ(PemmoHeroState::bodyTopFor(PemmoStage::liquid), 0.56);
    EXPECT_EQ(PemmoHeroState::bodyTopFor(PemmoStage::cup), 0.38);
}

TEST_F(PemmoHeroTest, TheMachineAsTheMascotFeelsIt)
{
    // The rows sit on the limits. One byte under 5 GB is crowded, 5 GB itself is tight and 15 GB
    // itself is roomy. A battery at 15 % off power is tired and at 16 % is not, and on power even
    // 2 % does not count. Memory is full from 92 of 100.
    const struct
    {
        const char *name;
        qint64 free;
        PemmoMachine::Figures figures;
        qint64 memoryUsed;
        qint64 temp;
        Disk disk;
        bool tired, memoryFull, hot;
        int crowd;
    } rows[] = {
        {"free 4,999,999,999", 4'999'999'999, {}, 10, 30'000, Disk::crowded, false, false, false, 2},
        {"free 5e9", 5 * GB, {}, 10, 30'000, Disk::tight, false, false, false, 1},
        {"free 15e9", 15 * GB, {}, 10, 30'000, Disk::roomy, false, false, false, 0},
        {"battery 15 % off power", 100 * GB, {0, 15, false}, 10, 30'000, Disk::roomy, true, false, false, 0},
        {"battery 16 % off power", 100 * GB, {0, 16, false}, 10, 30'000, Disk::roomy, false, false, false, 0},
        {"on power", 100 * GB, {0, 2, true}, 10, 30'000, Disk::roomy, false, false, false, 0},
        {"memory exactly 92 %", 100 * GB, {}, 92, 30'000, Disk::roomy, false, true, false, 0},
        {"a zone past its passive trip", 100 * GB, {}, 10, 90'000, Disk::roomy, false, false, true, 0},
    };
    PemmoHeroState &state = make();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // All four sources are set in each row, so nothing is left over from the row before.
        volumes.figures = volumeWith(row.free);
        memory.used = row.memoryUsed;
        thermalZone(thermal.path(), row.temp);
        PemmoMachine::shared().setFigures(row.figures);
        // Changed figures may start a measurement of their own on a shown hero; the wait lasts
        // until none is running, so the state read below belongs to this row.
        remeasure();
        EXPECT_EQ(state.vitals().disk, row.disk);
        EXPECT_EQ(state.free(), row.free);
        EXPECT_EQ(state.tired(), row.tired);
        EXPECT_EQ(state.tiredness(), row.tired ? 0.05 : 0);
        EXPECT_EQ(state.memoryFull(), row.memoryFull);
        EXPECT_EQ(state.hot(), row.hot);
        EXPECT_EQ(state.crowdLevel(), row.crowd);
        EXPECT_EQ(state.sweating(), row.hot || row.disk == Disk::crowded);
    }
    // Crowded and hot at once: two drops.
    volumes.figures = volumeWith(GB);
    remeasure();
    EXPECT_EQ(state.sweatDrops(), 2);
    // Without thermal zones the Mac is never hot.
    QDir(thermal.path()).removeRecursively();
    remeasure();
    EXPECT_FALSE(state.hot());
}

TEST_F(PemmoHeroTest, OnlyLaterChangesBringARemark)
{
    // Set before the hero exists, so that tight is its first measurement and not a change.
    volumes.figures = volumeWith(10 * GB); // tight from the start
    PemmoHeroState &state = make();
    state.setMotionAllowed(false); // no dozing off meanwhile
    ASSERT_TRUE(state.vitalsReady());
    EXPECT_EQ(state.vitals().disk, Disk::tight);
    run(5);
    EXPECT_FALSE(bubble().contains(QStringLiteral("cramped"))) << "the first measurement says nothing";

    // Busy: the change is shown, not remarked.
    state.setBusy(true);
    // From tight to crowded is a change that would be worth a remark, which makes the silence
    // below a result of being busy.
    volumes.figures = volumeWith(3 * GB);
    remeasure();
    EXPECT_EQ(state.vitals().disk, Disk::crowded);
    run(5);
    EXPECT_FALSE(bubble().contains(QStringLiteral("squished")));

    // Idle again: the next change brings the first line not said today.
    state.setBusy(false);
    awaitMeasure(); // the end of the work measures again
    run(5);
    // Heat is the new condition, yet the line is about room: crowded comes before hot in the
    // remark order, and it has not been said today because the hero was busy when it arose.
    thermalZone(thermal.path(), 95'000);
    remeasure();
    EXPECT_TRUE(state.hot());
    run(0.1);
    EXPECT_TRUE(bubble().startsWith(QStringLiteral("So squished!"))) << bubble().toStdString();
    // A quiet measurement (the program coming back) reacts without a word.
    run(5);
    // Both conditions ease at once, from crowded and hot to tight and cool, which would bring a
    // line of relief if the measurement were not quiet.
    thermalZone(thermal.path(), 30'000);
    volumes.figures = volumeWith(10 * GB);
    remeasure(true);
    run(0.1);
    EXPECT_EQ(bubble(), QString());
}

TEST_F(PemmoHeroTest, MonitorFiguresCountInWholeGigabytes)
{
    // A machine of its own, apart from the shared one, so no hero listens to these changes.
    PemmoMachine machine;
    QSignalSpy changed(&machine, &PemmoMachine::figuresChanged);
    machine.setFigures({10'200'000'000, 50, true});
    EXPECT_EQ(changed.count(), 1);
    machine.setFigures({10'900'000'000, 50, true});
    EXPECT_EQ(changed.count(), 1) << "the same gigabyte";
    // Three more signals, one for each call: the gigabyte goes from 10 to 11, the battery from 50
    // to 49, and the power is unplugged. 1 + 3 = 4.
    machine.setFigures({11'000'000'000, 50, true});
    machine.setFigures({11'000'000'000, 49, true});
    machine.setFigures({11'000'000'000, 49, false});
    EXPECT_EQ(changed.count(), 4);

    // A hero not on screen measures nothing when they change.
    make(false);
    PemmoMachine::shared().setFigures({3 * GB, 10, false});
    EXPECT_FALSE(hero->measuring()) << "a measurement would be out at once";
    EXPECT_EQ(measured->count(), 0);
    EXPECT_FALSE(hero->vitalsReady());
}

TEST_F(PemmoHeroTest, HiddenOrInactiveItSchedulesNothing)
{
    PemmoHeroState &state = make(false);
    EXPECT_EQ(state.mode(), QStringLiteral("off"));
    // A deadline of -1 means that nothing is scheduled, so a hidden mascot causes no wake-ups.
    EXPECT_EQ(state.brain()->timeline().nextDeadline(), -1);
    EXPECT_FALSE(state.watchingCondition());
    state.setShown(true);
    awaitMeasure();
    EXPECT_NE(state.brain()->timeline().nextDeadline(), -1) << "the greeting and the life loop";
    EXPECT_TRUE(state.watchingCondition()) << "heat and low-power mode, looked at again";
    run(30); // the greeting and the digestion are done
    state.setApplicationActive(false);
    // A reaction already under way may still finish in the background, so the timeline gets ten
    // seconds before it is expected to be empty.
    run(10);
    EXPECT_EQ(state.brain()->mode(), QStringLiteral("hold"));
    EXPECT_EQ(state.brain()->timeline().nextDeadline(), -1);
    EXPECT_FALSE(state.watchingCondition());
}

TEST_F(PemmoHeroTest, RemarksAreSaidOnceWhenChatty)
{
    PemmoHeroState &state = make();
    // Passes the greeting, so that the remark finds no other bubble in its place.
    run(30);
    state.setRemark(QStringLiteral("Done! 2 GB lighter"));
    EXPECT_EQ(bubble(), QStringLiteral("Done! 2 GB lighter"));
    run(3.3);
    EXPECT_EQ(bubble(), QString());
    // The brain follows the stored setting without being told; no setter is called between this
    // line and the check.
    Defaults::shared().setValue(QStringLiteral("pemmoChatty"), 0);
    EXPECT_EQ(state.brain()->chatty(), 0);
    state.setRemark(QStringLiteral("Another"));
    EXPECT_EQ(bubble(), QString());
}

TEST_F(PemmoHeroTest, ATreatWhileTheBroomIsOutIsDigestedAfterTheSweep)
{
    storeMemory(10);
    PemmoHeroState &state = make();
    run(30); // the visit's greeting
    state.setBusy(true);
    state.setProp(QStringLiteral("broom"));
    // The meal itself travels through the stored memory. The treat signal below carries no data
    // and just tells the hero to look, so the update has to be saved first.
    PemmoMemory::update(
        [](PemmoMemory &m) {
            m.pendingFed = true;
            m.pendingMeal = 300'000'000;
        },
        clock.now());
    emit PemmoTreats::shared().treat();
    // Six seconds are ample for a digestion, which after the sweep starts within 0.45 s, so a meal
    // still pending shows that the broom holds it back.
    run(6);
    EXPECT_TRUE(PemmoMemory::load()->pendingFed) << "waits for the sweeping";
    // Both the prop and the work have to go: busy without a prop is still not idle.
    state.setProp(QStringLiteral("none"));
    state.setBusy(false);
    run(0.45);
    EXPECT_FALSE(PemmoMemory::load()->pendingFed);
    EXPECT_TRUE(bubble().contains(QStringLiteral("300 MB"))) << bubble().toStdString();
}

TEST_F(PemmoHeroTest, AGrowingMealShowsTheStageThenTheFlavours)
{
    // How long the meal reaction lasts, on a brain of the same dice.
    double mealSeconds = 0;
    {
        // The length of the reaction can depend on the dice, so it is measured instead of written
        // down. The seed, the senses and the arguments must match what the hero will use, or the
        // times computed from it no longer fit.
        PemmoBrain probe;
        probe.setSenses(&senses);
        probe.setRandomSeed(7);
        bool done = false;
        // The coroutine reaches done through the lambda's captures, so both must stay alive until
        // it has finished; the loop below sees to that.
        auto meal = [&](PemmoBrain &brain) -> PemmoTask {
            co_await brain.onMeal(true, 400'000'000, 1, PemmoStage::cup, false);
            done = true;
        };
        probe.spawn(meal(probe));
        const qint64 start = PemmoTimeline::nowMs();
        // Steps of 10 ms keep the error of the measured length well under the 0.1 s margins used
        // at the end.
        while (!done)
            probe.timeline().advance(clock, 10);
        mealSeconds = double(PemmoTimeline::nowMs() - start) / 1000;
    }

    // One point short of the cup stage, which begins at 30.
    storeMemory(29);
    PemmoHeroState &state = make();
    state.setMotionAllowed(false); // the same reaction as the probe's
    run(30);
    ASSERT_EQ(state.stage(), PemmoStage(PemmoStage::liquid));
    PemmoMemory::update(
        [](PemmoMemory &m) {
            // The affinity, the pending meal and the growth check are stored in one update, so the
            // hero finds the growth and the meal together. The meal's size and count repeat those
            // given to the probe.
            m.affinity = 30;
            m.pendingFed = true;
            m.pendingMeal = 400'000'000;
            m.mealsToday = 1;
            m.growthCheck();
        },
        clock.now());
    {
        // Loading, changing and saving the collection must be one step for other users of the
        // store, hence the lock; its scope ends before the treat is sent.
        std::lock_guard guard(PemmoDex::lock());
        PemmoDex dex = PemmoDex::load({});
        dex.pending = QStringList{QStringLiteral("appCache")};
        PemmoDex::save(dex);
    }
    emit PemmoTreats::shared().treat();
    EXPECT_EQ(state.stage(), PemmoStage(PemmoStage::liquid)) << "the growth waits for the meal";
    run(1.6); // the digestion starts
    // The stage changes between 3.25 and 3.35 s after the digestion starts, in the middle of the
    // meal reaction; before that the old stage stays on show.
    run(3.25);
    EXPECT_EQ(state.stage(), PemmoStage(PemmoStage::liquid));
    run(0.1);
    EXPECT_EQ(state.stage(), PemmoStage(PemmoStage::cup));
    // The shared appearance moves with the hero, so both show the same stage.
    EXPECT_EQ(PemmoAppearance::shared().stage(), PemmoStage(PemmoStage::cup));
    // The flavour comes 3.8 s after the meal reaction ends (its line 0.4 s
    // into the flavour's own reaction).
    const double flavourAt = mealSeconds + 3.8 + 0.4;
    // 3.35 s of the reaction have already run, so this stops 0.1 s before the flavour's line and
    // the next step ends 0.1 s after it.
    run(flavourAt - 3.35 - 0.1);
    EXPECT_FALSE(bubble().contains(QStringLiteral("App Caches"))) << bubble().toStdString();
    run(0.2);
    EXPECT_TRUE(bubble().contains(QStringLiteral("App Caches"))) << bubble().toStdString();
    // Once announced, a flavour leaves the stored queue and is not told again.
    EXPECT_TRUE(PemmoDex::load({}).pending.isEmpty());
}

TEST_F(PemmoHeroTest, TheMenuTellsGrowthOutfitDaysConditionAndCollection)
{
    // The growth line counts up to the next stage: 30 - 12 = 18 and 30 - 29 = 1, with no number
    // once grown up at 300. Freeing up is offered when the disk is tight or crowded, and without a
    // memory the growth and the days are left empty.
    const struct
    {
        const char *name;
        std::optional<qint64> affinity; // none: no memory
        qint64 free;
        const char *growth;
        bool days, freeUp;
        const char *feel;
    } rows[] = {
        {"no memory", std::nullopt, 100 * GB, "", false, false, "Plenty of room (100 GB free)"},
        {"affinity 12", 12, 10 * GB, "18 more to become Cup Pemmo", true, true, "A bit cramped (10 GB free)"},
        {"affinity 29", 29, 100 * GB, "1 more to become Cup Pemmo", true, false, "Plenty of room (100 GB free)"},
        {"grown up", 300, 3 * GB, "All grown up", true, true, "Squished (only 3 GB free)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A memory stored by the row before would otherwise turn the row without one into
        // something else.
        Defaults::shared().remove(QLatin1String(PemmoMemory::key));
        if (row.affinity)
            storeMemory(*row.affinity);
        volumes.figures = volumeWith(row.free);
        // Off screen: no visit is counted, so a missing memory stays missing.
        make(false);
        // A hidden hero does not measure by itself, so the figures are asked for here.
        remeasure();
        const QVariantMap menu = hero->menu();
        EXPECT_EQ(menu.value("growth").toString(), QString::fromUtf8(row.growth));
        EXPECT_EQ(menu.value("days").toString(), row.days ? QStringLiteral("1 day together · 1 in a row") : QString());
        EXPECT_EQ(menu.value("freeUp").toBool(), row.freeUp);
        EXPECT_EQ(menu.value("feel").toStringList(), QStringList{QString::fromUtf8(row.feel)});
        EXPECT_EQ(menu.value("flavors").toString(), QString::fromUtf8("Flavor Collection (0/19)…"));
        EXPECT_TRUE(menu.value("now").toString().startsWith(QStringLiteral("Now: ")));
    }
    EXPECT_EQ(hero->menu().value("stage").toString(), QStringLiteral("Pemmo"));
    // The texts follow the language in force when the menu is built. The new memory of 12 points
    // and a new hero give the same 18 points to go in Chinese.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    storeMemory(12);
    make(false);
    EXPECT_EQ(hero->menu().value("growth").toString(), QString::fromUtf8("再 18 点亲密度长成「杯装小Pemmo」"));
    EXPECT_EQ(hero->menu().value("days").toString(), QString::fromUtf8("认识 1 天 · 连续 1 天"));
}

} // namespace
