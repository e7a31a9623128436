/*
 * Checks how a comma-separated list becomes metrics, how a fraction falls into a level, and how
 * one set of figures becomes a short text and a fraction. Each test walks a table of cases and
 * names the failing one in its message. The figures start from one shared baseline that a case
 * alters through a small function, so a row states only its own changes.
 */
#include "monitor/Metric.h"

#include "support/TempHome.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

QStringList raws(const QList<Metric> &metrics)
{
    QStringList out;
    for (Metric metric : metrics)
        out << metric.rawValue();
    return out;
}

TEST(MetricTest, ParseListKeepsCanonicalOrderAndKnownNamesOnly)
{
    // The first case covers three rules at once: the second gpu is dropped, foo is unknown and
    // skipped, and cpu comes before gpu although the input has them the other way round.
    const struct
    {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"gpu,cpu,gpu,foo", {"cpu", "gpu"}},
        {",,,", {}},
        {"", {}},
        // Names are exact: no trimming, no case folding.
        {" cpu,GPU,battery", {"battery"}},
        {"battery,disk,network,temperature,memory,gpu,cpu",
         {"cpu", "gpu", "memory", "temperature", "network", "disk", "battery"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(raws(Metric::parseList(QString::fromUtf8(c.text))), c.expected) << c.text;
}

TEST(MetricTest, LevelBands)
{
    // A band includes its lower bound: 0.4 is already level 1 and 0.75 level 2, while 0.749 still
    // belongs to level 1. A fraction above 1, such as 1.3, stays in the top band.
    const struct
    {
        double fraction;
        int level;
    } cases[] = {{0.0, 0}, {0.39, 0}, {0.4, 1}, {0.749, 1}, {0.75, 2}, {1.3, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(metricLevel(c.fraction), c.level) << c.fraction;
}

// The parameter is a plain function pointer, so a case can pass a lambda only if it captures
// nothing.
MetricFigures figures(void (*change)(MetricFigures &))
{
    MetricFigures f;
    f.cpu = 0.129;
    f.memory = 0.5;
    f.down = 2048;
    change(f);
    return f;
}

TEST(MetricTest, ValueTextsAndFractions)
{
    TempHome home;
    const auto same = [](MetricFigures &) {};
    const struct
    {
        const char *name;
        Metric metric;
        MetricFigures figures;
        QString text;
        // The temperature scale starts at 25 and spans 80 degrees: 48.5 gives 23.5 / 80 = 0.29375,
        // and 130 would give 1.3125 but is capped at 1.
        double fraction;
    } cases[] = {
        {"cpu truncated", Metric::cpu, figures(same), "12%", 0.129},
        // Shares held in whole percents read as those percents, however the
        // binary fraction falls (0.57 is stored as 0.5699…).
        {"cpu whole percent", Metric::cpu, figures([](MetricFigures &f) { f.cpu = 0.29; }), "29%", 0.29},
        {"memory whole percent", Metric::memory, figures([](MetricFigures &f) { f.memory = 0.57; }), "57%", 0.57},
        {"memory whole percent 58", Metric::memory, figures([](MetricFigures &f) { f.memory = 0.58; }), "58%", 0.58},
        {"gpu whole percent", Metric::gpu, figures([](MetricFigures &f) {
             f.gpuAvailable = true;
             f.gpu = 0.57;
         }),
         "57%", 0.57},
        {"no temperature", Metric::temperature, figures(same), "--", 0.0625},
        {"temperature rounds half away", Metric::temperature, figures([](MetricFigures &f) { f.temperature = 48.5; }),
         "49°", (48.5 - 25) / 80},
        {"hot clamps", Metric::temperature, figures([](MetricFigures &f) { f.temperature = 130; }), "130°", 1.0},
        {"no battery", Metric::battery, figures(same), "AC", 1.0},
        {"battery", Metric::battery, figures([](MetricFigures &f) { f.battery = 87; }), "87%", 0.87},
        {"gpu unreadable", Metric::gpu, figures([](MetricFigures &f) { f.gpuAvailable = false; }), "--", 0.0},
        {"network caps", Metric::network, figures([](MetricFigures &f) { f.down = 30'000'000; }), "↓28.6M", 1.0},
        {"disk free", Metric::disk, figures([](MetricFigures &f) {
             // Disk sizes count in decimal units, so 120'000'000'000 bytes read 120 GB. The
             // network row above divides by 1024 twice: 30'000'000 / 1'048'576 is about 28.6.
             f.diskFree = 120'000'000'000;
             f.diskUsed = 0.6;
         }),
         "120 GB", 0.6},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.metric.valueText(c.figures), c.text) << c.name;
        EXPECT_DOUBLE_EQ(c.metric.fraction(c.figures), c.fraction) << c.name;
    }

    // Figures that are not finite numbers have no text rather than a
    // truncation that is undefined.
    const struct
    {
        Metric metric;
        MetricFigures figures;
    } broken[] = {
        {Metric::cpu, figures([](MetricFigures &f) { f.cpu = std::numeric_limits<double>::quiet_NaN(); })},
        {Metric::memory, figures([](MetricFigures &f) { f.memory = std::numeric_limits<double>::infinity(); })},
        {Metric::gpu, figures([](MetricFigures &f) { f.gpu = 1e300; })},
        {Metric::temperature,
         figures([](MetricFigures &f) { f.temperature = std::numeric_limits<double>::quiet_NaN(); })},
    };
    for (const auto &b : broken)
        EXPECT_EQ(b.metric.valueText(b.figures), "--") << b.metric.rawValue().toStdString();
}

} // namespace
