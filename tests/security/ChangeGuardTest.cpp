/*
 * Feeds the change guard hand-made samples on a manual clock and checks which events it raises,
 * how many it keeps and what survives in its state file. A guard reads that file when it is
 * constructed, learns from its first sample, compares later ones with what it knows, and saves on
 * stop(). Most tests call observe() directly and never start the loop; the last one starts it and
 * waits for its first look at the temporary home. Stores are pointed at a real folder in that home
 * so that saving and reading back can be seen on disk.
 */
#include "security/ChangeGuard.h"
#include "foundation/Clock.h"
#include "foundation/DataStore.h"
#include "foundation/Defaults.h"
#include "foundation/Notifier.h"
#include "support/Await.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Decimal gigabytes, so a fall from 100 * GB to 90 * GB is exactly 10,000,000,000 bytes.
constexpr qint64 GB = 1'000'000'000;
constexpr qint64 minute = 60 * 1000;

using Sample = ChangeGuard::Sample;

class ChangeGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::install(&clock);
        // The stores live in the small home's data folder, not in memory.
        DataStore::useFolder(home.filePath(QStringLiteral("Library/Application Support/Vesk")));
    }
    void TearDown() override
    {
        // The data folder disappears with the temporary home, so the stores go back to memory
        // before the fixture is destroyed.
        DataStore::useMemoryBackend();
        Clock::install(nullptr);
    }

    QString stateFile() const
    {
        // This has to match the folder given to DataStore in SetUp; the tests use it to delete,
        // damage and look for the guard's file.
        return home.filePath(QStringLiteral("Library/Application Support/Vesk/ChangeGuard/state.json"));
    }
    // Each of these helpers fills one part of a sample and leaves the other two empty, so a step
    // tries one rule at a time.
    static Sample labels(const QStringList &list) { return {list, std::nullopt, {}}; }
    static Sample free(qint64 bytes) { return {{}, bytes, {}}; }
    static Sample busy(double cpu, bool system = false)
    {
        // Apart from the load and the system flag the process is the same in each sample, so
        // successive looks speak of one process.
        return {{}, std::nullopt, {{42, 1000, QStringLiteral("spinner"), cpu, system}}};
    }

    TempHome home;
    ManualClock clock;
};

} // namespace

TEST_F(ChangeGuardTest, RaisesEventsOnlyPastEachThreshold)
{
    // Event titles depend on the language and are compared word for word below.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    struct Step
    {
        // Counted from the step before, not from the start of the case.
        qint64 afterMs;
        Sample sample;
    };
    // The rows sit on both sides of each limit. A loss of exactly 10 GB counts, if it happens
    // within the hour: 59 minutes raises an event, 61 does not, and 9 GB is too little at any
    // speed. A load of 80 counts as busy, but it takes three looks in a row: 80, 95, 10, 90 is
    // broken by the 10, while 80, 85, 99 raises one event and the fourth look adds no second.
    const struct
    {
        const char *name;
        QList<Step> steps;
        QStringList titles; // of the events raised, oldest first
    } cases[] = {
        {"first look only learns", {{0, labels({"com.a.agent", "com.b.agent"})}}, {}},
        {"one new label, one event",
         {{0, labels({"com.a.agent"})},
          {minute, labels({"com.a.agent", "com.new.agent"})},
          {minute, labels({"com.a.agent", "com.new.agent"})}},
         {"New background item: com.new.agent"}},
        {"10 GB lost in 59 minutes",
         {{0, free(100 * GB)}, {59 * minute, free(90 * GB)}},
         {"Free space fell by 10 GB within an hour"}},
        {"10 GB lost in 61 minutes", {{0, free(100 * GB)}, {61 * minute, free(90 * GB)}}, {}},
        {"9 GB lost at once", {{0, free(100 * GB)}, {minute, free(91 * GB)}}, {}},
        {"80 % for 2 looks", {{0, busy(80)}, {minute, busy(95)}, {minute, busy(10)}, {minute, busy(90)}}, {}},
        {"80 % for 3 looks",
         {{0, busy(80)}, {minute, busy(85)}, {minute, busy(99)}, {minute, busy(99)}},
         {"spinner keeps the processor busy"}},
        {"a system process is left alone",
         {{0, busy(100, true)}, {minute, busy(100, true)}, {minute, busy(100, true)}},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Stopping the guard of the case before has saved its state. Without this removal, before
        // the new guard is constructed, that state would be read in and the first look would no
        // longer be one that only learns.
        QFile::remove(stateFile());
        ChangeGuard guard;
        // Outside the installed program a notice is a console line.
        QSignalSpy posted(&Notifier::shared(), &Notifier::posted);
        for (const Step &step : c.steps) {
            // The clock moves before the sample is given, so that the reading falls at the step's
            // own time.
            clock.advance(step.afterMs);
            guard.observe(step.sample);
        }
        QStringList titles;
        for (const GuardEvent &event : guard.state().events)
            titles << event.title();
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(guard.unseenCount(), c.titles.size());
        EXPECT_EQ(posted.size(), c.titles.size()); // each alert is posted once
        guard.stop();
    }
}

TEST_F(ChangeGuardTest, KeepsTheNewestTwoHundred)
{
    ChangeGuard guard;
    // This first look learns an empty list. Without it the 201 labels below would themselves be
    // the first look and raise no events.
    guard.observe(labels({}));
    QStringList all;
    // Numbers are padded to three digits, 000 to 200, so the order by name is also the order by
    // number. With 201 events and room for 200 the oldest, 000, is dropped, which leaves 001 first
    // and 200 last.
    for (int i = 0; i < 201; ++i)
        all << QStringLiteral("com.vendor.%1").arg(i, 3, 10, QLatin1Char('0'));
    guard.observe(labels(all));
    const QList<GuardEvent> &events = guard.state().events;
    ASSERT_EQ(events.size(), 200);
    EXPECT_EQ(events.first().subject, QStringLiteral("com.vendor.001"));
    EXPECT_EQ(events.last().subject, QStringLiteral("com.vendor.200"));
}

TEST_F(ChangeGuardTest, StopSavesAndTheNextRunReadsItBack)
{
    {
        ChangeGuard guard;
        guard.observe({{QStringLiteral("com.a.agent")}, 100 * GB, {}});
        // Three labels are new against the one learnt, hence three events. This sample has no free
        // space reading, so the 100 GB from the first one stays the last known.
        guard.observe(labels({"com.a.agent", "com.b.agent", "com.c.agent", "com.d.agent"}));
        guard.stop();
    }
    ASSERT_TRUE(QFile::exists(stateFile()));
    ChangeGuard again;
    EXPECT_EQ(again.unseenCount(), 3);
    ASSERT_TRUE(again.state().knownLaunchLabels.has_value());
    EXPECT_EQ(again.state().knownLaunchLabels->size(), 4);
    ASSERT_TRUE(again.state().lastFree.has_value());
    EXPECT_EQ(again.state().lastFree->bytes, 100 * GB);
    // The stored reading counts for the hour after it.
    clock.advance(30 * minute);
    // 100 GB less 89 GB is a loss of 11 GB in 30 minutes, measured against a reading made by the
    // earlier guard. That adds one event to the three read back.
    again.observe(free(89 * GB));
    EXPECT_EQ(again.unseenCount(), 4);

    QSignalSpy changed(&again, &ChangeGuard::changed);
    again.markAllReviewed();
    EXPECT_EQ(again.unseenCount(), 0);
    EXPECT_EQ(changed.size(), 1);
    again.stop();
    // A fresh guard reads the file once more, which shows that the reviewed marks were stored and
    // not just held in memory.
    EXPECT_EQ(ChangeGuard().unseenCount(), 0);
}

TEST_F(ChangeGuardTest, ACorruptFileIsKeptAsideAndTheGuardStartsAfresh)
{
    QDir().mkpath(QFileInfo(stateFile()).path());
    QFile file(stateFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // JSON that breaks off in the middle of a list, so it cannot be parsed. Closing the file
    // afterwards writes it out before the guard reads it.
    file.write("{\"events\": [trunc");
    file.close();

    ChangeGuard guard;
    EXPECT_EQ(guard.unseenCount(), 0);
    EXPECT_FALSE(guard.state().knownLaunchLabels.has_value()); // the next look learns again
    const QStringList aside =
        QDir(QFileInfo(stateFile()).path()).entryList({QStringLiteral("state.json.unreadable-*")}, QDir::Files);
    // The damaged file is found under a new name beside the old one, so the save below cannot
    // overwrite it.
    EXPECT_EQ(aside.size(), 1);
    guard.observe(labels({"com.a.agent"}));
    guard.stop();
    EXPECT_TRUE(QFile::exists(stateFile()));
}

// The loop's first look comes at once and only learns; its switch keeps it
// off, safe mode does not (the guard only reads and reports).
TEST_F(ChangeGuardTest, StartsWithItsSwitchWhateverTheSafeMode)
{
    const QString agents = home.makeDir(QStringLiteral("Library/LaunchAgents"));
    QFile plist(agents + QStringLiteral("/com.vendor.sync.plist"));
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
    plist.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key>"
                "<string>com.vendor.sync</string></dict></plist>");
    plist.close();
    Defaults &d = Defaults::shared();
    // Safe mode stays on for all three rows; the switch alone decides whether the guard runs.
    d.setValue(QStringLiteral("safeMode"), true);
    const struct
    {
        std::optional<bool> enabled; // none: the key is unset
        bool runs;
    } cases[] = {{std::nullopt, true}, {true, true}, {false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.enabled ? int(*c.enabled) : -1);
        QFile::remove(stateFile());
        if (c.enabled)
            d.setValue(QStringLiteral("changeGuardEnabled"), *c.enabled);
        else
            d.remove(QStringLiteral("changeGuardEnabled"));
        ChangeGuard guard;
        guard.start();
        EXPECT_EQ(guard.isRunning(), c.runs);
        if (c.runs) {
            // The first look finishes some time after start(), so its result is waited for. The
            // ASSERT also keeps the next line from reading an empty optional.
            ASSERT_TRUE(awaitUntil([&] { return guard.state().knownLaunchLabels.has_value(); }));
            EXPECT_EQ(*guard.state().knownLaunchLabels, QStringList{QStringLiteral("com.vendor.sync")});
            EXPECT_TRUE(guard.state().lastFree.has_value());
            EXPECT_EQ(guard.unseenCount(), 0);
        }
        guard.stop();
        EXPECT_FALSE(guard.isRunning());
        // With the switch off nothing was observed, and stop() then leaves no state file behind.
        EXPECT_EQ(QFile::exists(stateFile()), c.runs);
    }
}
