/*
 * Checks how a networkQuality report becomes a speed test result, first by parsing fixed texts and
 * then by running a fake tool script. A result carries the time it was taken, so the tests pin
 * that time: parse is handed kNow, and run meets a ManualClock set to it. A report without two
 * numeric throughputs has to give nullopt, not a half-filled result.
 */
#include "monitor/SpeedTest.h"

#include "foundation/Clock.h"
#include "support/FakeTools.h"

#include <gtest/gtest.h>

namespace {
const QDateTime kNow(QDate(2026, 3, 4), QTime(10, 30), Qt::UTC);
} // namespace

TEST(SpeedTest, ReportsGiveResultsOnlyWithBothThroughputs)
{
    // Throughputs are divided by a million and not rounded: 40500000.5 becomes 40.5000005.
    const struct
    {
        const char *report;
        std::optional<SpeedTest::Result> expected;
    } cases[] = {
        {R"({"dl_throughput": 250000000, "ul_throughput": 40500000.5, "base_rtt": 18.25,
             "responsiveness": 1450.5, "interface_name": "wlan0"})",
         SpeedTest::Result{250, 40.5000005, 18.25, 1450.5, "wlan0", kNow}},
        // Missing or ill-typed extras read as 0, 0 and "".
        {R"({"dl_throughput": 1000000, "ul_throughput": 2000000})", SpeedTest::Result{1, 2, 0, 0, "", kNow}},
        {R"({"dl_throughput": 1000000, "ul_throughput": 2000000, "base_rtt": "fast", "interface_name": 7})",
         SpeedTest::Result{1, 2, 0, 0, "", kNow}},
        {R"({"dl_throughput": 1000000})", std::nullopt},
        {R"({"dl_throughput": "1000000", "ul_throughput": 2000000})", std::nullopt},
        {R"([{"dl_throughput": 1000000, "ul_throughput": 2000000}])", std::nullopt},
        {"", std::nullopt},
        {"networkQuality: no network", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpeedTest::parse(c.report, kNow), c.expected) << c.report;
}

TEST(SpeedTest, RunsTheToolAndReadsItsReport)
{
    ManualClock clock(kNow);
    Clock::install(&clock);
    FakeTools tools;
    // The tool is asked for a machine-readable report of at most 15 s.
    tools.add("networkQuality", R"([ "$*" = "-c -M 15" ] || exit 2
echo '{"dl_throughput": 250000000, "ul_throughput": 20000000, "interface_name": "eth0"}')");
    EXPECT_EQ(SpeedTest::run(), (SpeedTest::Result{250, 20, 0, 0, "eth0", kNow}));

    // Stopped at the time limit: whatever it printed does not count.
    tools.add("networkQuality", R"(echo '{"dl_throughput": 1000000, "ul_throughput": 1000000}'
exec sleep 30)");
    // The printed report is well formed, so only the 0.5 s limit can explain the nullopt.
    EXPECT_EQ(SpeedTest::run(0.5), std::nullopt);
    // The clock is a local of this test, so it has to be uninstalled before it is destroyed.
    Clock::install(nullptr);
}

TEST(SpeedTest, NoToolNoResult)
{
    FakeTools tools; // no networkQuality in it, as on this system
    EXPECT_EQ(SpeedTest::run(), std::nullopt);
}
