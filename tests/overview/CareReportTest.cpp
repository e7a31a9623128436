/*
 * Checks the figures of a care report and how they reach the reader: which records and counters
 * fall into a period, how much space counts as freed, what the summary line says and what the card
 * shows. The report tests share a fixture that installs a fixed machine and fixed volumes before
 * the body runs, so battery and disk figures don't depend on the host. Two of them build records
 * with the helpers here, pass them to CareReport::build with an explicit end time and compare the
 * totals. The last test stands apart: it points the battery reader at a folder of made-up power
 * supply files.
 */
#include "overview/CareReport.h"
#include "foundation/CareLog.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "overview/Journal.h"
#include "overview/JournalDays.h"
#include "overview/WeeklyReportModel.h"
#include "platform/sensors/MachineInfo.h"
#include "platform/volumes/Volumes.h"
#include "security/ChangeGuard.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Qt::LocalTime ties the result to the time zone of the machine running the test, so the days and
// midnights below are local ones, not those of UTC.
QDateTime local(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// With trashedBytes at zero and the current schema, the whole of `bytes` counts as deleted for
// good, so a plain record adds exactly its size to the freed total.
CleanRecord record(const QDateTime &date, qint64 bytes, bool undone = false)
{
    CleanRecord r;
    r.date = date;
    r.title = QStringLiteral("Junk");
    r.bytes = bytes;
    r.count = 1;
    r.trashedBytes = 0;
    r.schema = CleanRecord::currentSchema;
    if (undone)
        r.undone = true;
    return r;
}

// `r` as its undo leaves it when all of it had gone to the Trash.
CleanRecord undone(CleanRecord r)
{
    // The part deleted for good is bytes minus trashedBytes, here zero, so such a record adds
    // nothing to the freed total.
    r.trashedBytes = r.bytes;
    r.undone = true;
    return r;
}

// Hands back whatever the test put in `battery`; left alone, the optional is empty, which means a
// machine without a battery.
class FixedMachine : public platform::MachineInfo
{
public:
    std::optional<platform::BatteryInfo> battery;
    std::optional<platform::BatteryInfo> readBattery() const override { return battery; }
};

class FixedVolumes : public platform::Volumes
{
public:
    platform::VolumeCapacity capacity(const QString &) const override
    {
        platform::VolumeCapacity c;
        c.ok = true;
        c.total = 500'000'000'000;
        c.available = 123'000'000'000;
        return c;
    }
};

// The fakes are members, so they exist before the constructor body installs their addresses, and
// the destructor body uninstalls them before they are destroyed. Any other arrangement must keep
// that order, or a pointer to a dead object would stay installed.
class CareReportTest : public ::testing::Test
{
protected:
    CareReportTest()
    {
        platform::MachineInfo::install(&machine);
        platform::Volumes::install(&volumes);
    }
    ~CareReportTest() override
    {
        platform::MachineInfo::install(nullptr);
        platform::Volumes::install(nullptr);
    }
    FixedMachine machine;
    FixedVolumes volumes;
};

} // namespace

TEST_F(CareReportTest, CleanUpsCountByExactTimeAndCountersByDay)
{
    // Monday 12 January 2026, 10:00: the week began Monday 5 January, 10:00.
    const QDateTime monday = local(2026, 1, 12, 10);
    // Only the first and third records count: 1000 + 200 = 1200 bytes in 2 clean-ups. Both ends of
    // the period belong to it.
    const QList<CleanRecord> history{
        record(monday, 1000),                      // exactly `to`
        undone(record(monday.addSecs(-3600), 50)), // everything came back
        record(local(2026, 1, 5, 10), 200),        // exactly `from`
        record(local(2026, 1, 5, 9, 59), 4000),    // a minute too early
        record(monday.addSecs(60), 8000),          // after `to`
    };
    // Counters are kept per day, so the whole of 5 January counts although the period starts at
    // 10:00. Screenshots give 1 + 3 = 4 and questions 2; the hundreds on 4 and 13 January would
    // show at once if a day too many were taken in.
    CareLog::save({
        {"2026-01-04", QVariantMap{{"screenshotsTidied", 100}}},
        {"2026-01-05", QVariantMap{{"screenshotsTidied", 1}, {"assistantQuestions", 2}}},
        {"2026-01-12", QVariantMap{{"screenshotsTidied", 3}}},
        {"2026-01-13", QVariantMap{{"assistantQuestions", 100}}},
    });
    // Change-guard alerts from `from` on count, with no upper bound.
    ManualClock clock;
    Clock::install(&clock);
    ChangeGuard &guard = ChangeGuard::shared();
    guard.reload();
    guard.observe({{}, std::nullopt, {}});
    QStringList labels;
    // The list grows by one label a turn, so each observation differs from the last by one new
    // entry. The clock is set first because the alert's time decides whether it counts: 09:59
    // falls before `from`, while 10:00 and an hour after `to` both count, which gives 2.
    for (const QDateTime &when : {local(2026, 1, 5, 9, 59), local(2026, 1, 5, 10), monday.addSecs(3600)}) {
        clock.setNow(when);
        labels << when.toString(Qt::ISODate);
        guard.observe({labels, std::nullopt, {}});
    }
    Clock::install(nullptr);
    const CareReport week = CareReport::build(CareReport::Period::week, monday, history);
    guard.reload();
    EXPECT_EQ(week.alerts, 2);
    EXPECT_EQ(week.from, local(2026, 1, 5, 10));
    EXPECT_EQ(week.cleanups, 2);
    EXPECT_EQ(week.freed, 1200);
    EXPECT_EQ(week.screenshots, 4);
    EXPECT_EQ(week.questions, 2);
    EXPECT_EQ(week.diskFree, 123'000'000'000);

    // A year report made at 00:30 on 1 January counts from that midnight.
    const QDateTime newYear = local(2026, 1, 1, 0, 30);
    // The records lie on either side of midnight: the one at 00:00 counts with its 7 bytes, the
    // one a minute earlier doesn't.
    const CareReport year =
        CareReport::build(CareReport::Period::year, newYear,
                          {record(local(2026, 1, 1, 0, 0), 7), record(local(2025, 12, 31, 23, 59), 9)});
    EXPECT_EQ(year.from, local(2026, 1, 1, 0));
    EXPECT_EQ(year.cleanups, 1);
    EXPECT_EQ(year.freed, 7);
}

TEST_F(CareReportTest, FreedNeverGoesNegativeAndFollowsTheJournal)
{
    // Part of a clean-up went to the Trash and was later purged: what it
    // gave back for good is the deleted part plus the purge.
    CleanRecord r = record(local(2026, 1, 12, 9), 1000);
    r.trashedBytes = 800;
    r.purgedBytes = 300;
    CleanRecord odd = record(local(2026, 1, 12, 9), 10);
    odd.trashedBytes = 50; // more trashed than removed, as a damaged record may say
    // A run that emptied 40 bytes of Trash items and moved 60 to the Trash,
    // then undone: the 40 stay freed.
    CleanRecord mixed = record(local(2026, 1, 12, 9), 100, true);
    mixed.trashedBytes = 60;
    const QDateTime now = local(2026, 1, 12, 10);
    const QList<CleanRecord> history{r, odd, mixed};
    // The three add up as 1000 - 800 + 300 = 500, then 10 - 50 held at 0, then 100 - 60 = 40,
    // which makes 540. Without the floor, the damaged record would take 40 bytes away from the
    // others.
    const CareReport report = CareReport::build(CareReport::Period::week, now, history);
    EXPECT_EQ(report.freed, 540);
    EXPECT_EQ(report.cleanups, 2); // the undone run is no clean-up of the week
    // The journal reaches the week's figure by its own route, so a change to how freed space is
    // counted must keep both in step.
    EXPECT_EQ(report.freed, JournalDays::freedThisWeek(Journal::timeline(history, {}), now));
}

TEST_F(CareReportTest, TheSummaryRanksByFreedThenScreenshots)
{
    struct Case
    {
        qint64 freed;
        int screenshots;
        CareReport::Period period;
        QString english;
        QString chinese;
    };
    // The first two rows sit on either side of 1,000,000,000 bytes and get different verbs. With
    // nothing freed the screenshots take over, with a singular in English for 1, and with neither
    // the general line is left.
    const Case cases[] = {
        {999'999'999, 0, CareReport::Period::week, "Tidied %1 this week", "这周帮你收拾了 %1"},
        {1'000'000'000, 0, CareReport::Period::year, "Freed %1 this year", "这一年帮你腾出了 %1"},
        {0, 3, CareReport::Period::week, "Filed away 3 screenshots", "帮你收好了 3 张截图"},
        {0, 1, CareReport::Period::week, "Filed away 1 screenshot", "帮你收好了 1 张截图"},
        {0, 0, CareReport::Period::week, "Your Mac is doing great", "这台 Mac 一切都好"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.english.toStdString());
        CareReport report;
        report.period = c.period;
        report.freed = c.freed;
        report.screenshots = c.screenshots;
        // The size itself is the byte format's.
        const QString size = formatBytes(c.freed);
        Defaults::shared().setValue("language", "en");
        // Rows without %1 are compared as they stand, because QString::arg logs a warning when the
        // text has no place marker.
        EXPECT_EQ(CareReport::summary(report), c.english.contains("%1") ? c.english.arg(size) : c.english);
        Defaults::shared().setValue("language", "zh");
        EXPECT_EQ(CareReport::summary(report), c.chinese.contains("%1") ? c.chinese.arg(size) : c.chinese);
    }
}

TEST_F(CareReportTest, TheCardShowsADashWithoutBatteryAndTheSummaryWhenNothingWasFreed)
{
    Defaults::shared().setValue("language", "en");
    struct Case
    {
        const char *name;
        std::optional<platform::BatteryInfo> battery;
        QString figure;
    };
    const Case cases[] = {
        {"no battery", std::nullopt, "—"},
        {"no capacity reported", platform::BatteryInfo{}, "—"},
        {"91 percent", platform::BatteryInfo{91}, "91%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the model is made, so the value is in place whether the model reads it when
        // built or when asked for the card.
        machine.battery = c.battery;
        WeeklyReportModel model;
        const QVariantMap card = model.card();
        EXPECT_EQ(card.value("hero").toString(), "✓");
        EXPECT_EQ(card.value("caption").toString(), "Your Mac is doing great");
        // The battery is the third tile, so reordering the tiles means changing this index.
        EXPECT_EQ(card.value("tiles").toList().at(2).toMap().value("figure").toString(), c.figure);
    }
}

TEST(MachineInfoTest, TheBatteryIsTheFirstPowerSupplyOfTypeBattery)
{
    TempHome home;
    const QString supplies = home.makeDir("sys/class/power_supply");
    // WriteOnly empties the file first, so the text replaces whatever makeFile left there. A
    // failed ASSERT leaves only the lambda, not the test.
    const auto write = [&](const QString &relative, const QByteArray &text) {
        home.makeFile("sys/class/power_supply/" + relative);
        QFile file(supplies + '/' + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    EXPECT_FALSE(platform::MachineInfo::readBatteryAt(supplies).has_value());
    write("AC/type", "Mains\n");
    EXPECT_FALSE(platform::MachineInfo::readBatteryAt(supplies).has_value());
    write("BAT0/type", "Battery\n");
    // A supply of type Battery without size files is still a battery, only with no percentage.
    EXPECT_EQ(platform::MachineInfo::readBatteryAt(supplies)->maxCapacityPercent, std::nullopt);
    write("BAT0/energy_full", "40000000\n");
    write("BAT0/energy_full_design", "50000000\n");
    EXPECT_EQ(platform::MachineInfo::readBatteryAt(supplies)->maxCapacityPercent, 80);
    write("BAT0/charge_full", "3000\n");
    write("BAT0/charge_full_design", "4000\n");
    // The energy files are still there and gave 40000000 / 50000000 = 80 percent. The charge files
    // now win with 3000 / 4000 = 75.
    EXPECT_EQ(platform::MachineInfo::readBatteryAt(supplies)->maxCapacityPercent, 75);
}
