#include "app/ShellWiring.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoBrand.h"
#include "mascot/PemmoDex.h"
#include "mascot/PemmoMachine.h"
#include "mascot/PemmoMemory.h"
#include "monitor/SystemMonitor.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class MascotWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CleanHistory::removeStored();
        CleanHistory::resetMemo();
        ShellWiring::connectCleanRecords(CleanRecords::shared());
    }
    void TearDown() override
    {
        CleanHistory::removeStored();
        CleanHistory::resetMemo();
    }
    static CleanRecord record(qint64 bytes)
    {
        CleanRecord r;
        r.title = QStringLiteral("Clean system junk");
        r.bytes = bytes;
        r.count = 1;
        r.schema = CleanRecord::currentSchema;
        return r;
    }

    TempHome home;
};

// The mascot tastes a record before the history stores it, so the one-time
// backfill from the history does not count that record a second time; the
// stored record is the meal.
TEST_F(MascotWiringTest, ARecordIsTastedOnceThenEaten)
{
    const QStringList removed{home.filePath(QStringLiteral("Library/Logs/a.log"))};
    emit CleanRecords::shared().recordWritten(record(4096), removed);
    ASSERT_EQ(CleanHistory::load().size(), 1);
    const PemmoDex dex = PemmoDex::load([] { return CleanHistory::load(); });
    EXPECT_EQ(dex.entries.value(QStringLiteral("logs")).times, 1);
    EXPECT_EQ(dex.pending, QStringList{QStringLiteral("logs")});
    const std::optional<PemmoMemory> memory = PemmoMemory::load();
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->meals, 1);
    EXPECT_EQ(memory->freedBytes, 4096);
    EXPECT_EQ(memory->affinity, 3 + 1) << "a new flavour and the first meal of the day";

    // Wired once, however often it is asked.
    ShellWiring::connectCleanRecords(CleanRecords::shared());
    emit CleanRecords::shared().recordWritten(record(10), removed);
    EXPECT_EQ(PemmoMemory::load()->meals, 2);
    EXPECT_EQ(PemmoDex::load({}).entries.value(QStringLiteral("logs")).times, 2);
}

} // namespace

// The big mascot hears the monitor's free space as it is sampled.
TEST(MascotMachineWiringTest, TheMonitorsFiguresReachTheMascot)
{
    SystemMonitor monitor;
    PemmoMachine machine;
    ShellWiring::connectMascotMachine(monitor, machine);
    QSignalSpy changed(&machine, &PemmoMachine::figuresChanged);
    monitor.noteStorage(500'000'000'000, 3'000'000'000, 100, 10);
    EXPECT_EQ(machine.figures().diskFree, 3'000'000'000);
    EXPECT_EQ(machine.figures().battery, monitor.battery());
    EXPECT_EQ(machine.figures().onAC, monitor.onAC());
    EXPECT_EQ(changed.count(), 1);
}

// The program carries the mascot artwork the figure drew when it was built.
TEST(BrandMascotTest, TheProgramCarriesTheArtwork)
{
    const QImage &image = PemmoBrand::brandImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(512, 512));
    EXPECT_GT(qAlpha(image.pixel(256, 300)), 200) << "the dessert in the middle";
    EXPECT_EQ(qAlpha(image.pixel(4, 4)), 0) << "a transparent ground";
    EXPECT_TRUE(PemmoBrand::available());
    EXPECT_EQ(PemmoBrand::source(), QUrl(QStringLiteral("qrc:/BrandMascot.png")));
}
