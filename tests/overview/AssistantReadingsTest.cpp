// The assistant's week replies and the application's readings behind the
// live replies: free space with its fallbacks, and the diagnosis snapshot
// as the "slow" reply takes it (temperature only outside safe mode, the
// thermal state from the power source), and the start-up disk's wear.
#include "app/AppAssistantLive.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "overview/AssistantLiveReplies.h"
#include "overview/CareReport.h"
#include "overview/Journal.h"
#include "platform/power/PowerSource.h"
#include "storage/ExternalDrives.h"
#include "support/Await.h"
#include "support/DiskTree.h"
#include "support/FakeMachineSensors.h"
#include "support/FakeSystemStatus.h"
#include "support/FakeTools.h"
#include "support/Printers.h"
#include "support/ScriptedVolumes.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

namespace R = AssistantLiveReplies;
constexpr qint64 GB = 1'000'000'000;

// The state is public, so a test can change the thermal reading between two calls while the same
// source stays installed.
class ThermalSource : public platform::PowerSource
{
public:
    platform::PowerState state;
    platform::PowerState read() const override { return state; }
};

// Having undo pairs and being undone are separate: a record with both was undoable once and has
// already been put back, so it must not count as something that can still be undone.
CleanRecord clean(const QDateTime &date, bool undoable, bool undone = false)
{
    CleanRecord record;
    record.date = date;
    record.title = QStringLiteral("Caches");
    record.bytes = GB;
    record.count = 3;
    if (undoable)
        record.undo = QList<UndoPair>{UndoPair{QStringLiteral("/a"), QStringLiteral("/t/a"), {}}};
    if (undone)
        record.undone = true;
    return record;
}

// A journal note has no undo data. It counts as a thing done but never as a clean-up in the Trash.
JournalEntry note(const QDateTime &date)
{
    JournalEntry entry;
    entry.date = date;
    entry.title = QStringLiteral("Tidied the desktop");
    entry.symbol = QStringLiteral("sparkles");
    return entry;
}

} // namespace

TEST(AssistantWeekReplies, JournalCountsTheLastSevenDaysAndReportSumsThem)
{
    Defaults::useMemoryBackend();
    const QDateTime now(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC);
    // The week is 7 × 24 hours back from now, not seven calendar days. A record exactly on this
    // limit is left out and one a second later is counted. UTC keeps clock changes out of the sum.
    const QDateTime weekAgo = now.addSecs(-7 * 24 * 3600);
    struct Case
    {
        const char *name;
        const char *lang;
        QList<CleanRecord> records;
        QList<JournalEntry> notes;
        QString text;
        // The records whose items are no longer in the Trash (by index).
        QList<int> emptied = {};
    };
    // In the second case three clean-ups and one note make 4 things. Only the first clean-up can
    // still be undone: the second was undone already and the third has no undo pairs. If the items
    // have left the Trash, the clean-up still counts as done but not as undoable, and with none
    // left that half of the sentence is dropped.
    const Case cases[] = {
        {"an item exactly 7 × 24 h old is outside the week",
         "en",
         {clean(weekAgo, true)},
         {note(weekAgo)},
         "I haven't done anything for you this week. Everything I do gets recorded, and anything moved to the Trash "
         "can be put back."},
        {"one second inside",
         "en",
         {clean(weekAgo.addSecs(1), true), clean(now.addSecs(-60), true, true), clean(now.addSecs(-30), false)},
         {note(now.addSecs(-10))},
         "I did 4 things for you this week; 1 clean-up is still in the Trash and can be undone."},
        {"one of each, counted as one",
         "en",
         {clean(now.addSecs(-60), true)},
         {},
         "I did 1 thing for you this week; 1 clean-up is still in the Trash and can be undone."},
        {"two undoable",
         "en",
         {clean(now.addSecs(-60), true), clean(now.addSecs(-30), true)},
         {},
         "I did 2 things for you this week; 2 clean-ups are still in the Trash and can be undone."},
        {"nothing undoable",
         "zh",
         {clean(now.addSecs(-60), false)},
         {},
         QString::fromUtf8("这一周我替你做了 1 件事。")},
        {"one of two emptied from the Trash",
         "en",
         {clean(now.addSecs(-60), true), clean(now.addSecs(-30), true)},
         {},
         "I did 2 things for you this week; 1 clean-up is still in the Trash and can be undone.",
         {1}},
        {"the only one emptied from the Trash",
         "en",
         {clean(now.addSecs(-60), true)},
         {},
         "I did 1 thing for you this week.",
         {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Defaults::shared().setValue("language", QString::fromLatin1(c.lang));
        // Holds the ids of all records not listed as emptied, including those without undo pairs
        // or already undone. The reply therefore can't rely on this set alone and has to look at
        // the record too.
        QSet<QUuid> inTrash;
        for (qsizetype i = 0; i < c.records.size(); ++i)
            if (!c.emptied.contains(int(i)))
                inTrash.insert(c.records[i].id);
        const AssistantMessage reply = R::journal(Journal::timeline(c.records, c.notes), inTrash, now, nullptr);
        EXPECT_EQ(reply.text, c.text);
        ASSERT_EQ(reply.actions.size(), 1);
        EXPECT_EQ(reply.actions.first().page, "journal");
    }

    // The week's report with nothing freed.
    TempHome home;
    Defaults::shared().setValue("language", QStringLiteral("en"));
    // An empty list of records gives a report with nothing freed, so the text names no size.
    const AssistantMessage report = R::report(CareReport::build(CareReport::Period::week, now, {}), nullptr);
    EXPECT_EQ(report.text, "Your Mac is doing great. I've put this week together as a card you can save or share.");
    ASSERT_EQ(report.actions.size(), 1);
    EXPECT_EQ(report.actions.first().page, "weeklyReport");
}

TEST(AssistantReadings, FreeSpaceFallsBackToTheHomeVolumeThenZero)
{
    TempHome home;
    FakeVolumes volumes;
    struct Case
    {
        const char *name;
        // 0 means that the monitor has no figure yet, which sends the lookup on to the volume.
        qint64 monitorFree;
        platform::VolumeCapacity volume;
        qint64 expected;
    };
    // The two available figures differ on purpose: 42 GB in the result shows that the one for
    // important use was taken, where 40 GB would mean the plain one.
    platform::VolumeCapacity readable;
    readable.ok = true;
    readable.total = 500 * GB;
    readable.available = 40 * GB;
    readable.availableForImportantUsage = 42 * GB;
    // Left at its defaults, without ok set, it stands for a volume that can't be read, and the
    // result is then 0.
    platform::VolumeCapacity unreadable;
    const Case cases[] = {
        {"the monitor's figure", 120 * GB, readable, 120 * GB},
        {"not measured yet: the volume's figure for important use", 0, readable, 42 * GB},
        {"nothing readable", 0, unreadable, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        volumes.figures = c.volume;
        EXPECT_EQ(AppAssistantLive::freeSpace(c.monitorFree, home.path()), c.expected);
    }
}

TEST(AssistantReadings, TheSnapshotReadsTemperatureOnlyOutsideSafeMode)
{
    TempHome home;
    Defaults::useMemoryBackend();
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    // 8 GB used of 16 GB gives the memory share of 0.5 expected in each case.
    memory.physical = 16 * GB;
    memory.used = 8 * GB;
    ThermalSource power;
    platform::PowerSource::setForTesting(&power);
    struct Case
    {
        const char *name;
        bool safeMode;
        std::optional<platform::PowerState::Thermal> thermal;
        bool ticks;
        std::optional<double> temperature;
        bool throttling;
        bool cpuMeasured;
    };
    // Only the serious state is expected to report throttling; nominal and no reading at all both
    // give false. The sensor offers 61.5 in each case, so the missing temperature under safe mode
    // comes from the setting and not from the sensor.
    const Case cases[] = {
        {"calm, temperature read", false, platform::PowerState::Thermal::nominal, true, 61.5, false, true},
        {"serious heat, processor unreadable", false, platform::PowerState::Thermal::serious, false, 61.5, true, false},
        {"safe mode: no temperature read", true, std::nullopt, true, std::nullopt, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CoreSettings::safeMode.set(c.safeMode);
        power.state.thermal = c.thermal;
        // CPU use is worked out from the difference between two tick readings, so two are queued.
        // The queue is cleared first so that nothing from the previous case is left; without ticks
        // the CPU value must be missing, not 0.
        sensors.update([&c](auto &f) {
            f.temperature = 61.5;
            f.ticks = std::nullopt;
            f.tickQueue.clear();
            if (c.ticks)
                f.tickQueue = {platform::CpuTicks{10, 10, 80, 0}, platform::CpuTicks{30, 30, 140, 0}};
        });
        // Counting the reads shows that safe mode leaves the sensor alone. Checking the value only
        // would also pass if the sensor were read and the result thrown away.
        const int readsBefore = sensors.temperatureReads();
        const AssistantFacts::Activity facts = awaitResult(AppAssistantLive::shared().activity());
        EXPECT_EQ(facts.snapshot.temperature, c.temperature);
        EXPECT_EQ(sensors.temperatureReads() > readsBefore, !c.safeMode);
        EXPECT_EQ(facts.snapshot.throttling, c.throttling);
        EXPECT_EQ(facts.snapshot.cpu.has_value(), c.cpuMeasured);
        EXPECT_DOUBLE_EQ(facts.snapshot.memory, 0.5);
    }
    // Safe mode and the power source are shared by the process, and the source is a local object,
    // so both are put back before the test ends.
    CoreSettings::safeMode.set(false);
    platform::PowerSource::setForTesting(nullptr);
}

TEST(AssistantReadings, DrivesAreTheEjectableOnesThatAreNotDiskImages)
{
    TempHome home;
    FakeTools tools;
    // lsof exits with 1 when it finds no open files, so the drive is reported as used by nobody.
    tools.add(QStringLiteral("lsof"), "exit 1");
    ScriptedVolumes volumes;
    const QString stick = volumes.add(QStringLiteral("Stick")).path;
    const QString image = volumes.add(QStringLiteral("Installer")).path;
    // The "virtual" connection is what marks this volume as a disk image.
    volumes.devices[image] = {QStringLiteral("virtual"), QString()};
    awaitFinished(ExternalDrives::shared().refresh());
    // Both volumes are in the shared list, so the disk image is left out later, when the
    // assistant's own list is made.
    ASSERT_EQ(ExternalDrives::shared().drives().size(), 2);

    const QList<AssistantFacts::Drive> drives = awaitResult(AppAssistantLive::shared().drives());
    ASSERT_EQ(drives.size(), 1);
    EXPECT_EQ(drives.first().name, QStringLiteral("Stick"));
    EXPECT_EQ(drives.first().url, QUrl::fromLocalFile(stick));
    EXPECT_TRUE(drives.first().users.isEmpty());

    volumes.remove(stick);
    volumes.remove(image);
    // The list of drives is shared, so it is refreshed after the removal; later tests would
    // otherwise still see these two.
    awaitFinished(ExternalDrives::shared().refresh());
}

TEST(AssistantReadings, DiskWearIsTheStartUpDisksOwnLog)
{
    TempHome home;
    DiskTree tree;
    tree.addNvme("nvme0n1", 259, 0, 512'110'190'592);
    tree.addPartition("nvme0n1", "nvme0n1p2", 259, 2);
    tree.addUsb("sdb", 8, 16, 1'000'204'886'016, false, "Portable SSD T7");
    // The device number 259:2 ties the root folder to the partition nvme0n1p2, and through it to
    // the disk nvme0n1 whose log is wanted.
    tree.mount("/", 259, 2, "ext4", "/dev/nvme0n1p2");
    FixtureDisks devices(tree.root(), true);
    devices.logs.insert(QStringLiteral("nvme0n1"),
                        DiskTree::healthLog({.warning = 1, .used = 48, .unitsWritten = 2'000, .mediaErrors = 3}));
    const std::optional<AssistantFacts::DiskWear> wear = awaitResult(AppAssistantLive::shared().diskWear());
    ASSERT_TRUE(wear.has_value());
    EXPECT_EQ(wear->percentageUsed, 48);
    // NVMe counts written data in units of 1000 blocks of 512 bytes, so 2,000 units are 2,000 ×
    // 512,000 = 1,024,000,000 bytes.
    EXPECT_EQ(wear->bytesWritten, 1'024'000'000.0);
    EXPECT_EQ(wear->criticalWarning, 1);
    EXPECT_EQ(wear->mediaErrors, 3);

    // Only an external disk has a log: the reply has no details rather than
    // the external disk's wear.
    devices.logs.clear();
    devices.logs.insert(QStringLiteral("sdb"), DiskTree::healthLog({.used = 90}));
    EXPECT_FALSE(awaitResult(AppAssistantLive::shared().diskWear()).has_value());
}
