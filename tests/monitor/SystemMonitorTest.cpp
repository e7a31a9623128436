/*
 * Drives the monitor through single passes and checks which metrics it reads, how it rounds and
 * keeps the figures, and how long it waits until the next pass. The fixture puts fake sensors,
 * memory, volumes and a manual clock in place first; a test then sets the fake figures, calls
 * pass() and compares the getters. A pass reads in the background and its results arrive through
 * the event loop, so nothing may be compared before pass() or a signal spy has waited for them.
 * The last test leaves the fakes out and watches a real load.
 */
#include "monitor/SystemMonitor.h"

#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "monitor/MenuBarSettings.h"
#include "monitor/Metric.h"
#include "support/FakeMachineSensors.h"
#include "support/FakeSystemStatus.h"
#include "support/TempHome.h"

#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Metrics = SystemMonitor::Metrics;
// Sets of metrics are bit masks in which a metric's id is its bit position, so sets are joined
// with | and compared as plain numbers.
constexpr Metrics bit(Metric::Id id)
{
    return Metrics(1u << id);
}

// Members are built before the constructor body runs, so the temporary home already exists when
// the menu bar setting is written. On the way out the destructor body uninstalls the clock before
// the clock member is destroyed. Tests create their monitor as a local, so it is gone before the
// fakes it reads from.
class SystemMonitorTest : public ::testing::Test
{
protected:
    SystemMonitorTest()
    {
        Clock::install(&clock);
        memory.physical = 16LL << 30;
        memory.used = 8LL << 30;
        // Nothing shown anywhere unless a test says so.
        MenuBarSettings::menuBarEnabled.set(false);
    }
    ~SystemMonitorTest() override { Clock::install(nullptr); }

    // One pass, waited for until its results are applied.
    void pass(SystemMonitor &monitor)
    {
        // A background read still out would bring its older figures later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.busy(); }, 30'000));
        // The spy has to exist before tick(), or a quick result could be missed. The wait below
        // asks for both the signal and an idle monitor, so the next pass starts from settled
        // figures.
        QSignalSpy applied(&monitor, &SystemMonitor::figuresChanged);
        monitor.tick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !applied.isEmpty() && !monitor.busy(); }, 30'000));
    }

    TempHome home;
    ManualClock clock;
    FakeMachineSensors sensors;
    FakeMemoryStats memory;
    FakeVolumes volumes;
};

} // namespace

TEST(SystemMonitorPolicy, IntervalByWatchingNeedAndPowerLevel)
{
    struct Case
    {
        bool watching;
        bool needed;
        std::array<double, 3> seconds; // normal, economical, minimal
    };
    // Watching outranks need, which is why the first two rows are equal. Need matters only when
    // nobody watches: at the economical level a needed figure is read every 10 s, an unneeded one
    // every 30 s.
    const Case cases[] = {
        {true, true, {2, 3, 4}},
        {true, false, {2, 3, 4}},
        {false, true, {5, 10, 15}},
        {false, false, {30, 30, 60}},
    };
    for (const Case &c : cases) {
        for (int level = 0; level < 3; ++level) {
            EXPECT_EQ(SystemMonitor::desiredInterval(PowerLevel(level), c.watching, c.needed), c.seconds[level])
                << c.watching << c.needed << level;
        }
    }
}

TEST_F(SystemMonitorTest, WatchingAndNeededMetrics)
{
    SystemMonitor monitor;
    EXPECT_FALSE(monitor.isUserWatching());
    EXPECT_EQ(monitor.neededMetrics(false), 0);
    EXPECT_FALSE(monitor.figuresNeeded());

    struct Case
    {
        const char *name;
        QList<SystemMonitor::WidgetSize> sizes;
        Metrics expected;
    };
    using W = SystemMonitor::WidgetSize;
    // The large widget adds the battery to this set. Small and medium together give the same set
    // as medium alone, because the needs of all widgets are joined and the disk is already in it.
    const Metrics medium =
        bit(Metric::disk) | bit(Metric::cpu) | bit(Metric::gpu) | bit(Metric::memory) | bit(Metric::temperature);
    const Case cases[] = {
        {"small", {W::small}, bit(Metric::disk)},
        {"medium", {W::medium}, medium},
        {"large", {W::large}, Metrics(medium | bit(Metric::battery))},
        {"small and medium", {W::small, W::medium}, medium},
    };
    for (const Case &c : cases) {
        monitor.setWidgets(true, c.sizes);
        EXPECT_EQ(monitor.neededMetrics(false), c.expected) << c.name;
        EXPECT_TRUE(monitor.figuresNeeded()) << c.name;
    }
    // Widget configurations count only while a widget is on screen.
    monitor.setWidgets(false, {W::large});
    EXPECT_EQ(monitor.neededMetrics(false), 0);

    MenuBarSettings::menuBarEnabled.set(true);
    MenuBarSettings::menuBarMetrics.set(QStringLiteral("network, bogus,disk"));
    // The setting is a comma-separated list: the space before "bogus" does no harm and the unknown
    // name is dropped, which leaves two bits.
    EXPECT_EQ(monitor.neededMetrics(false), bit(Metric::network) | bit(Metric::disk));
    // The argument says whether someone is watching. If so, all metrics are needed, whatever the
    // menu bar and the widgets show.
    EXPECT_EQ(monitor.neededMetrics(true), SystemMonitor::allMetrics);

    // Each source of watching on its own.
    const std::function<void(bool)> sources[] = {
        [&](bool on) { monitor.setNotchExpanded(on); },
        [&](bool on) { monitor.setStatusPanelVisible(on); },
        [&](bool on) { monitor.setMainWindowShowsMonitor(on); },
    };
    // Each source is switched off again before the next one is tried, so a true answer can come
    // only from the source under test.
    for (const auto &source : sources) {
        source(true);
        EXPECT_TRUE(monitor.isUserWatching());
        source(false);
        EXPECT_FALSE(monitor.isUserWatching());
    }
}

TEST_F(SystemMonitorTest, StartRunsAPassAndArmsTwoSecondsThenThePolicy)
{
    SystemMonitor monitor;
    QSignalSpy applied(&monitor, &SystemMonitor::figuresChanged);
    monitor.start();
    EXPECT_EQ(monitor.interval(), 2);
    // The number goes up when a pass begins, not when its results are applied, so it is already 1
    // here, before the wait.
    EXPECT_EQ(monitor.passNumber(), 1);
    ASSERT_TRUE(applied.wait(30'000));
    monitor.start(); // once only
    EXPECT_EQ(monitor.passNumber(), 1);

    // The timer runs on the shared clock: two seconds on, the next pass
    // follows the policy (nobody watching, nothing shown: 30 s).
    clock.advance(2'000);
    // The manual clock makes the timer due, but the pass still starts from the event loop, hence
    // the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.passNumber() == 2; }, 30'000));
    EXPECT_EQ(monitor.interval(), 30);
    monitor.setPowerLevel(PowerLevel::minimal); // retunes at once
    EXPECT_EQ(monitor.interval(), 60);
    // The menu bar's panel opening: interval 0, then a pass rearms.
    monitor.updateInterval(0);
    monitor.setStatusPanelVisible(true);
    pass(monitor);
    // Someone is watching now and the level is still minimal, so the policy gives 4 s.
    EXPECT_EQ(monitor.interval(), 4);
}

TEST_F(SystemMonitorTest, HistoryKeepsTheNewest120AndUnwatchedTemperatureEveryOtherPass)
{
    SystemMonitor monitor;
    MenuBarSettings::menuBarEnabled.set(true);
    MenuBarSettings::menuBarMetrics.set(QStringLiteral("temperature"));
    sensors.update([](auto &f) { f.temperature = 61.3; });
    // Running totals after each pass: the first and third passes read the sensor, the second and
    // fourth go without.
    const int expectedReads[] = {1, 1, 2, 2};
    for (int expected : expectedReads) {
        pass(monitor);
        EXPECT_EQ(sensors.temperatureReads(), expected) << monitor.passNumber();
    }
    // 61.3 lies between 61.0 and 61.5 and is nearer to the upper one.
    EXPECT_EQ(monitor.temperature(), 61.5);   // to the half degree
    EXPECT_TRUE(monitor.history().isEmpty()); // no processor figure needed

    // Safe mode reads no temperature.
    CoreSettings::safeMode.set(true);
    pass(monitor);
    // By the every-other-pass rhythm this fifth pass would have been due to read, so an unchanged
    // count shows that safe mode held it back.
    EXPECT_EQ(sensors.temperatureReads(), 2);
    CoreSettings::safeMode.set(false);

    monitor.setNotchExpanded(true);
    // The number of the first watched pass. The 121 passes that follow are one more than the
    // history holds, so exactly this one falls out: if it is 6, the passes run to 126 and the
    // history keeps 7 to 126.
    const int first = monitor.passNumber() + 1;
    for (int i = 0; i < 121; ++i)
        pass(monitor);
    ASSERT_EQ(monitor.history().size(), SystemMonitor::historyLimit);
    EXPECT_EQ(monitor.history().first().id, first + 1);
    EXPECT_EQ(monitor.history().last().id, monitor.passNumber());
}

TEST_F(SystemMonitorTest, ProcessorShares)
{
    SystemMonitor monitor;
    monitor.setNotchExpanded(true);
    struct Case
    {
        const char *name;
        std::optional<platform::CpuTicks> ticks;
        double user, system;
    };
    // The order of the cases matters, since shares come from the difference to the counters stored
    // before. The tick fields are user, system, idle and nice. The second case adds 30, 10, 50 and
    // 10, together 100, so user is (30 + 10) / 100 = 0.4 and system 0.1. The last adds 1 user and
    // 2 idle ticks: 1 / 3 is kept as 0.33.
    const Case cases[] = {
        {"first reading only stores", platform::CpuTicks{100, 100, 100, 0}, 0, 0},
        {"user and nice over all", platform::CpuTicks{130, 110, 150, 10}, 0.4, 0.1},
        {"garbled keeps the figures", std::nullopt, 0.4, 0.1},
        {"no time passed keeps them", platform::CpuTicks{130, 110, 150, 10}, 0.4, 0.1},
        {"rounded to hundredths", platform::CpuTicks{131, 110, 152, 10}, 0.33, 0},
    };
    for (const Case &c : cases) {
        sensors.update([&c](auto &f) { f.ticks = c.ticks; });
        pass(monitor);
        EXPECT_DOUBLE_EQ(monitor.cpuUser(), c.user) << c.name;
        EXPECT_DOUBLE_EQ(monitor.cpuSystem(), c.system) << c.name;
        EXPECT_DOUBLE_EQ(monitor.cpu(), c.user + c.system) << c.name;
    }
    // Not needed: the counters go, so the next reading only stores.
    monitor.setNotchExpanded(false);
    pass(monitor);
    // With the old counters gone, a later reading can't be averaged over the whole time in which
    // nobody needed the figure.
    EXPECT_FALSE(monitor.lastTicks().has_value());
}

TEST_F(SystemMonitorTest, NetworkRates)
{
    struct Step
    {
        // Time that passes on the manual clock before this step's reading; the rates are worked
        // out over it.
        qint64 afterMs;
        std::optional<platform::NetworkTotals> totals;
        qint64 down, up;
    };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
    };
    // Rates are cut down to whole multiples of 1,024: 3,000 B/s gives 2,048, not 3,072. Very short
    // gaps are stretched to 0.5 s, so 1,024 bytes give 2,048 B/s. After a failed listing the older
    // totals remain the base: 4,096 bytes over the full 2 s give 2,048 B/s.
    const Case cases[] = {
        {"1,500 B/s reads as 1,024", {{0, {{0, 0}}, 0, 0}, {1000, {{1500, 3000}}, 1024, 2048}}},
        {"0.2 s apart counts as 0.5 s", {{0, {{0, 0}}, 0, 0}, {200, {{1024, 0}}, 2048, 0}}},
        {"a counter going down gives 0 that way", {{0, {{5000, 5000}}, 0, 0}, {1000, {{7048, 100}}, 2048, 0}}},
        {"a failed listing is skipped",
         {{0, {{1'000'000, 1'000'000}}, 0, 0}, {1000, std::nullopt, 0, 0}, {1000, {{1'004'096, 1'000'000}}, 2048, 0}}},
    };
    for (const Case &c : cases) {
        // A new monitor for each case starts without stored totals, so its first step only sets
        // the base. The clock is shared and simply runs on.
        SystemMonitor monitor;
        monitor.setNotchExpanded(true);
        for (const Step &step : c.steps) {
            clock.advance(step.afterMs);
            sensors.update([&step](auto &f) { f.net = step.totals; });
            pass(monitor);
            EXPECT_EQ(monitor.down(), step.down) << c.name;
            EXPECT_EQ(monitor.up(), step.up) << c.name;
        }
    }
}

TEST_F(SystemMonitorTest, DiskFiguresAndPushesDuringAPass)
{
    SystemMonitor monitor;
    QSignalSpy samples(&monitor, &SystemMonitor::storageSampled);
    volumes.figures = {true, 5'100'000'000, 5'000'000'100, 5'000'000'100};
    pass(monitor);
    EXPECT_EQ(monitor.diskFree(), 5'000'000'100);
    // Used is total minus free: 99,999,900 of 5,100,000,000 bytes is 0.0196, kept to thousandths
    // as 0.02. The next reading gives 0.0194, kept as 0.019.
    EXPECT_DOUBLE_EQ(monitor.diskUsed(), 0.02);
    EXPECT_EQ(samples.count(), 1);

    // Within the same million bytes the free figure stays; the used share moves.
    clock.advance(30'000);
    volumes.figures = {true, 5'100'000'000, 5'000'999'999, 5'000'999'999};
    pass(monitor);
    EXPECT_EQ(monitor.diskFree(), 5'000'000'100);
    EXPECT_DOUBLE_EQ(monitor.diskUsed(), 0.019);

    // Not due again within 30 s.
    clock.advance(29'000);
    pass(monitor);
    // The second reading was announced although its free figure stayed the same; this third pass
    // added nothing.
    EXPECT_EQ(samples.count(), 2);

    // A push while a pass reads the disk wins; the pass's figures and alert go.
    clock.advance(31'000);
    QSignalSpy applied(&monitor, &SystemMonitor::figuresChanged);
    monitor.tick();
    // No event loop runs between tick() and this call, so the push is sure to come before the
    // pass's results are applied.
    monitor.noteStorage(10'000'000'000, 1'000'000'000, 16, 8);
    ASSERT_TRUE(applied.wait(30'000));
    EXPECT_EQ(monitor.diskFree(), 1'000'000'000);
    EXPECT_DOUBLE_EQ(monitor.diskUsed(), 0.9);
    EXPECT_EQ(samples.count(), 3); // the push's own
    EXPECT_EQ(samples.last().at(0).toLongLong(), 1'000'000'000);
}

TEST_F(SystemMonitorTest, BatteryGraphicsAndMemory)
{
    SystemMonitor monitor;
    monitor.setNotchExpanded(true);
    QSignalSpy hints(&monitor, &SystemMonitor::onBatteryHint);
    pass(monitor);
    EXPECT_FALSE(monitor.battery().has_value());
    EXPECT_TRUE(monitor.onAC());
    EXPECT_FALSE(monitor.gpuAvailable()); // no graphics figure here
    EXPECT_DOUBLE_EQ(monitor.memory(), 0.5);

    clock.advance(30'000);
    sensors.update([](auto &f) {
        f.battery = {15, false, false};
        f.gpu = platform::GpuStats{0.25, 0.25, 0};
    });
    pass(monitor);
    EXPECT_EQ(monitor.battery(), 15);
    EXPECT_FALSE(monitor.onAC());
    EXPECT_TRUE(monitor.gpuAvailable());
    EXPECT_DOUBLE_EQ(monitor.gpu(), 0.25);
    pass(monitor); // the hint follows the figures as they stand
    // One hint per pass. The battery is first read in the second pass, so the hint that must
    // reflect it is the third, at index 2.
    ASSERT_EQ(hints.count(), 3);
    EXPECT_EQ(hints.at(0).at(0).toBool(), false);
    EXPECT_EQ(hints.at(2).at(0).toBool(), true);
    // The level log got its point.
    EXPECT_EQ(SystemMonitor::readLog(SystemMonitor::levelLogKey).size(), 1);
}

// The meters the notch's system page shows: each figure as its metric reads
// it, announced whenever the processor, memory or sensor figures change.
TEST_F(SystemMonitorTest, MetersReadTheFiguresThroughTheirMetrics)
{
    const auto meters = [](const SystemMonitor &monitor) {
        QMap<QString, QVariantMap> byKey;
        QStringList keys;
        for (const QVariant &entry : monitor.meters()) {
            const QVariantMap map = entry.toMap();
            keys << map.value(QStringLiteral("key")).toString();
            byKey.insert(keys.last(), map);
        }
        // The map sorts by key and would hide the order of the meters, so the order is checked
        // here on the separate list, at each call.
        EXPECT_EQ(keys, (QStringList{"cpu", "gpu", "memory", "temperature"}));
        return byKey;
    };
    SystemMonitor monitor;
    // Before the first pass memory shows as zero, while a temperature that was never read shows as
    // dashes.
    EXPECT_EQ(meters(monitor).value("memory").value("value").toString(), QStringLiteral("0%"));
    EXPECT_EQ(meters(monitor).value("temperature").value("value").toString(), QStringLiteral("--"));

    monitor.setNotchExpanded(true);
    sensors.update([](auto &f) {
        f.temperature = 47.2;
        f.gpu = platform::GpuStats{0.25, 0.25, 0};
    });
    memory.used = 6LL << 30;
    QSignalSpy announced(&monitor, &SystemMonitor::metersChanged);
    pass(monitor);
    EXPECT_FALSE(announced.isEmpty());
    const auto read = meters(monitor);
    // The temperature is rounded first, 47.2 to 47.0, and then placed on a scale that starts at 25
    // and spans 80 degrees: 22 / 80 = 0.275.
    const struct
    {
        const char *key;
        const char *value;
        double fraction;
    } cases[] = {
        {"gpu", "25%", 0.25},
        {"memory", "38%", 0.38}, // 6 of 16 GiB: 0.375, kept to hundredths
        {"temperature", "47°", (47.0 - 25) / 80},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(read.value(c.key).value("value").toString(), QString::fromUtf8(c.value)) << c.key;
        EXPECT_NEAR(read.value(c.key).value("fraction").toDouble(), c.fraction, 1e-9) << c.key;
    }
    // No processor ticks were set in this test, so the text is compared with what the metric
    // itself makes of the monitor's figures instead of with a fixed value.
    EXPECT_EQ(read.value("cpu").value("value").toString(), Metric(Metric::cpu).valueText(MetricFigures::of(monitor)));
}

TEST_F(SystemMonitorTest, UnwatchedPassesAskForMemoryRelief)
{
    SystemMonitor monitor;
    QSignalSpy relief(&monitor, &SystemMonitor::memoryReliefDue);
    monitor.setPowerLevel(PowerLevel::economical);
    pass(monitor);
    ASSERT_EQ(relief.count(), 1);
    EXPECT_EQ(relief.at(0).at(0).toInt(), 300);
    monitor.setMainWindowShowsMonitor(true);
    // A watched pass sends no request, so the count stays where the unwatched one left it.
    pass(monitor);
    EXPECT_EQ(relief.count(), 1);
}

// On this machine's own /proc: a busy child makes the processor figure move.
TEST(SystemMonitorHost, BusyChildShowsInTheProcessorFigure)
{
    TempHome home;
    QProcess busy;
    busy.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    ASSERT_TRUE(busy.waitForStarted());
    SystemMonitor monitor;
    monitor.setMainWindowShowsMonitor(true);
    monitor.start();
    EXPECT_EQ(monitor.interval(), 2);
    // Passes until two samples exist and the load shows.
    const auto loaded = [&] { return monitor.history().size() >= 2 && monitor.cpu() > 0; };
    // At 100 ms a round this gives the load about a minute to show. A pass is started only when
    // none is running, and qWait lets the results come in.
    for (int i = 0; i < 600 && !loaded(); ++i) {
        if (!monitor.busy())
            monitor.tick();
        QTest::qWait(100);
    }
    EXPECT_GT(monitor.cpu(), 0);
    EXPECT_EQ(monitor.interval(), 2);
    // The shell loop never ends by itself, so the child has to be killed before it can be waited
    // for.
    busy.kill();
    busy.waitForFinished();
}
