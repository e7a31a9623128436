/*
 * Tests the figures SystemMonitor works out: the level and cycle logs it keeps in the user
 * defaults, the drain and cycle rates derived from them, the compact rate text, the swap usage and
 * the diagnosis snapshot. A log is a list of pairs, a time in seconds and a value, where the level
 * -1 marks time on AC. The log tests write points straight into the defaults or through
 * SystemMonitor, move a manual clock where time matters, and read the result back.
 */
#include "monitor/SystemMonitor.h"

#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/FakeMachineSensors.h"
#include "support/FakeSystemStatus.h"
#include "support/TempHome.h"

#include <QtConcurrent>
#include <gtest/gtest.h>

namespace {

using Log = QList<SystemMonitor::LogPoint>;

// Time stands still in these tests unless they advance it. The destructor's body runs before the
// members go, so the clock is taken out of use while it still exists.
class BatteryHistoryTest : public ::testing::Test
{
protected:
    BatteryHistoryTest() { Clock::install(&clock); }
    ~BatteryHistoryTest() override { Clock::install(nullptr); }

    double now() const { return double(clock.now().toMSecsSinceEpoch()) / 1000.0; }
    static void store(const QString &key, const Log &log)
    {
        QVariantList list;
        for (const auto &[time, value] : log)
            list.append(QVariant(QVariantList{time, value}));
        Defaults::shared().setValue(key, list);
    }

    TempHome home;
    ManualClock clock;
    FakeMachineSensors sensors;
};

} // namespace

TEST_F(BatteryHistoryTest, LevelLog)
{
    struct Sample
    {
        qint64 afterSeconds;
        std::optional<int> level;
        bool onAC;
    };
    struct Case
    {
        const char *name;
        std::vector<Sample> samples;
        std::vector<double> values; // what the log holds at the end
    };
    // The 300 s are counted from the last entry, a marker included: in the last case the marker
    // stands at 10 s, so the sample at 309 s is dropped and the one at 310 s is kept. A marker
    // itself needs no such distance, only an entry before it that is not a marker.
    const Case cases[] = {
        {"no battery writes nothing", {{0, std::nullopt, false}}, {}},
        {"on AC with an empty log", {{0, 80, true}}, {}},
        {"one marker however often on AC", {{0, 80, false}, {10, 80, true}, {400, 81, true}}, {80, -1}},
        {"299 s apart: one point", {{0, 80, false}, {299, 79, false}}, {80}},
        {"300 s apart: two", {{0, 80, false}, {300, 79, false}}, {80, 79}},
        {"after a marker, back at 300 s",
         {{0, 80, false}, {10, 80, true}, {299, 70, false}, {1, 70, false}},
         {80, -1, 70}},
    };
    for (const Case &c : cases) {
        Defaults::shared().remove(SystemMonitor::levelLogKey);
        for (const Sample &sample : c.samples) {
            clock.advance(sample.afterSeconds * 1000);
            SystemMonitor::appendLog(sample.level, sample.onAC);
        }
        std::vector<double> values;
        for (const auto &point : SystemMonitor::readLog(SystemMonitor::levelLogKey))
            values.push_back(point.second);
        EXPECT_EQ(values, c.values) << c.name;
    }
}

TEST_F(BatteryHistoryTest, LevelLogKeepsAWeek)
{
    const double t = now();
    // A week is 604,800 s: the point of exactly that age stays, the one a second older goes.
    store(SystemMonitor::levelLogKey, {{t - 604'801, 90}, {t - 604'800, 88}, {t - 1000, 89}});
    SystemMonitor::appendLog(50, false);
    EXPECT_EQ(SystemMonitor::readLog(SystemMonitor::levelLogKey), (Log{{t - 604'800, 88}, {t - 1000, 89}, {t, 50}}));
}

TEST_F(BatteryHistoryTest, MalformedLogsReadAsEmptyOrFiltered)
{
    Defaults::shared().setValue(SystemMonitor::levelLogKey, QStringLiteral("nope"));
    EXPECT_TRUE(SystemMonitor::readLog(SystemMonitor::levelLogKey).isEmpty());
    // Of these five entries only the two that are pairs of numbers survive; integers count as
    // numbers.
    Defaults::shared().setValue(SystemMonitor::levelLogKey,
                                QVariantList{QVariant(QVariantList{1.0, 2.0}), QVariant(QVariantList{1.0}),
                                             QVariant(QVariantList{QStringLiteral("x"), 2.0}),
                                             QVariant(QVariantList{3, 4}), QVariant(5.0)});
    EXPECT_EQ(SystemMonitor::readLog(SystemMonitor::levelLogKey), (Log{{1, 2}, {3, 4}}));
}

TEST_F(BatteryHistoryTest, DrainAndCycleRates)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<double, double>> levels; // minutes, percent
        std::optional<double> drain;
        double hours;
    };
    // Two neighbouring points add their time and their fall, unless one is a marker, the level
    // rises or the gap is over 15 minutes. In the second case 3 % fall over 70 minutes, flat
    // stretches included, which makes about 2.57 % an hour; in the third only the step from 95 to
    // 94 counts, 10 minutes or 1/6 hour, too little for a rate.
    const Case cases[] = {
        {"3 % in 20 minutes: too short", {{0, 100}, {10, 99}, {20, 97}}, std::nullopt, 1.0 / 3},
        {"3 % over 70 minutes",
         {{0, 100}, {10, 100}, {20, 99}, {30, 99}, {40, 98}, {50, 98}, {60, 97}, {70, 97}},
         3.0 / (70.0 / 60),
         70.0 / 60},
        {"a marker and a charge count for nothing",
         {{0, 80}, {10, -1}, {20, 90}, {30, 95}, {40, 94}},
         std::nullopt,
         1.0 / 6},
        {"a gap over 15 minutes counts for nothing", {{0, 80}, {16, 70}}, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        Log log;
        for (const auto &[minutes, level] : c.levels)
            log.append({minutes * 60, level});
        store(SystemMonitor::levelLogKey, log);
        const SystemMonitor::BatteryStats stats = SystemMonitor::batteryStats();
        EXPECT_DOUBLE_EQ(stats.observedHours, c.hours) << c.name;
        ASSERT_EQ(stats.drainPerHour.has_value(), c.drain.has_value()) << c.name;
        if (c.drain) {
            EXPECT_DOUBLE_EQ(*stats.drainPerHour, *c.drain) << c.name;
        }
    }

    // 6.9 days are too few for a rate; 10 days with 5 more cycles give 5 / 10 = 0.5 a day.
    store(SystemMonitor::cycleLogKey, {{0, 100}, {6.9 * 86'400, 103}});
    SystemMonitor::BatteryStats stats = SystemMonitor::batteryStats();
    EXPECT_DOUBLE_EQ(stats.cycleDays, 6.9);
    EXPECT_FALSE(stats.cyclesPerDay.has_value());
    store(SystemMonitor::cycleLogKey, {{0, 100}, {10 * 86'400, 105}});
    EXPECT_DOUBLE_EQ(*SystemMonitor::batteryStats().cyclesPerDay, 0.5);
    Defaults::shared().remove(SystemMonitor::cycleLogKey);
    stats = SystemMonitor::batteryStats();
    EXPECT_EQ(stats.cycleDays, 0);
    EXPECT_FALSE(stats.minutesLeft.has_value());
    sensors.update([](auto &f) { f.secondsLeft = 5399; });
    // 5399 s are 89.98 minutes, cut to 89 rather than rounded.
    EXPECT_EQ(SystemMonitor::batteryStats().minutesLeft, 89);
}

TEST_F(BatteryHistoryTest, CycleLogOncePerDayFromTwoWritersAtOnce)
{
    const double t = now();
    store(SystemMonitor::cycleLogKey, {{t - 86'400, 300}});
    // Both writers meet on a day-old log: the first adds its point, the
    // second sees it and stops; nothing is lost either way.
    QList<QFuture<void>> writers;
    // Eight tasks compete for one day's point, and exactly one may add it.
    for (int i = 0; i < 8; ++i)
        writers.append(QtConcurrent::run([] { SystemMonitor::recordCycles(301); }));
    for (const QFuture<void> &writer : writers)
        awaitFinished(writer);
    EXPECT_EQ(SystemMonitor::readLog(SystemMonitor::cycleLogKey), (Log{{t - 86'400, 300}, {t, 301}}));

    // The monitor's hourly look reads the battery only when a day has passed.
    sensors.update([](auto &f) { f.cycles = 302; });
    clock.advance(3600 * 1000);
    SystemMonitor::sampleCycles();
    // The last point is one hour old here, so the 302 on the sensor is not recorded yet.
    EXPECT_EQ(SystemMonitor::readLog(SystemMonitor::cycleLogKey).size(), 2);
    clock.advance(86'400 * 1000);
    SystemMonitor::sampleCycles();
    EXPECT_EQ(SystemMonitor::readLog(SystemMonitor::cycleLogKey).last().second, 302);
    // A year kept.
    clock.advance(qint64(365) * 86'400 * 1000);
    SystemMonitor::recordCycles(400);
    // The 302 is exactly 365 days old and stays beside the new 400; the 300 and 301 are older and
    // go.
    EXPECT_EQ(SystemMonitor::readLog(SystemMonitor::cycleLogKey).size(), 2);
}

TEST_F(BatteryHistoryTest, SmallFigures)
{
    // K is rounded, so 1,048,575 / 1024 = 1023.999 reads 1024K; from 1,048,576 the unit is M with
    // one decimal.
    const std::pair<qint64, const char *> rates[] = {{0, "0K"},          {1500, "1K"},         {2048, "2K"},
                                                     {-2048, "-2K"},     {1'048'575, "1024K"}, {1'048'576, "1.0M"},
                                                     {1'572'864, "1.5M"}};
    for (const auto &[rate, text] : rates)
        EXPECT_EQ(SystemMonitor::compactRate(rate), QString::fromLatin1(text)) << rate;

    FakeMemoryStats memory;
    // The fake holds total before used, while swapUsage returns used before total.
    memory.swap = {2'147'483'648, 536'870'912};
    EXPECT_EQ(SystemMonitor::swapUsage(), (std::pair<qint64, qint64>(536'870'912, 2'147'483'648)));
}

TEST_F(BatteryHistoryTest, DiagnosisSnapshot)
{
    FakeMemoryStats memory;
    memory.physical = 1000;
    memory.used = 250;
    memory.swap = {100, 40};
    sensors.update([](auto &f) {
        // Between the two readings the fields grow by 20, 20, 60 and 0: 40 busy ticks of 100 give
        // a load of 0.4.
        f.tickQueue = {platform::CpuTicks{10, 10, 80, 0}, platform::CpuTicks{30, 30, 140, 0}};
        f.temperature = 70.2;
    });
    const SystemMonitor::DiagnosisSnapshot snapshot = awaitResult(SystemMonitor::diagnosisSnapshot(false));
    EXPECT_DOUBLE_EQ(snapshot.memory, 0.25);
    EXPECT_EQ(snapshot.swapUsed, 40);
    EXPECT_FALSE(snapshot.temperature.has_value()); // not asked for
    ASSERT_TRUE(snapshot.cpu.has_value());
    EXPECT_DOUBLE_EQ(*snapshot.cpu, 0.4);

    sensors.update([](auto &f) { f.ticks = std::nullopt; });
    const SystemMonitor::DiagnosisSnapshot unreadable = awaitResult(SystemMonitor::diagnosisSnapshot(true));
    EXPECT_FALSE(unreadable.cpu.has_value());
    EXPECT_EQ(unreadable.temperature, 70.2);
}
