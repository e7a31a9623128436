/*
 * Checks the functions that turn readings into what a widget draws: rate texts, warning colours,
 * chart points and scale, matching tools and captions. Most tests walk a table of inputs and
 * expected results, with values on both sides of a limit. The functions are called directly,
 * without a window; only the last test depends on shared state, the language in Defaults.
 */
#include "widgets/WidgetFunctions.h"
#include "foundation/Defaults.h"
#include "foundation/NamedColor.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using WidgetFunctions::MetricReading;

TEST(WidgetFunctions, FormatsRatesInUnitsOf1024)
{
    // The unit is chosen from the exact rate before rounding, so 1048575 gives "1024 KB/s" and not
    // "1.0 MB/s". KB are rounded to whole numbers: 1500 / 1024 = 1.46 gives 1, 1536 / 1024 = 1.5
    // gives 2. MB keep one decimal.
    const std::pair<qint64, const char *> rows[] = {
        {-5, "-5 B/s"},   {512, "512 B/s"},       {1023, "1023 B/s"},    {1024, "1 KB/s"},      {1500, "1 KB/s"},
        {1536, "2 KB/s"}, {1048575, "1024 KB/s"}, {1048576, "1.0 MB/s"}, {1572864, "1.5 MB/s"},
    };
    for (const auto &[rate, text] : rows)
        EXPECT_EQ(WidgetFunctions::formatRate(rate), QString::fromLatin1(text)) << rate;
}

TEST(WidgetFunctions, TintsFiguresThatNeedAttention)
{
    const QColor accent(0x12, 0x34, 0x56);
    struct Row
    {
        Metric metric;
        MetricReading reading;
        QColor tint;
    };
    // Limits are inclusive: 0.7 is already orange, 0.9 red, 75 degrees orange and 90 red. A
    // temperature that is missing gives the accent even beside a fraction of 0.95, so the metrics
    // do not borrow each other's figures. For the battery the last flag matters: at 20 it gives
    // green when set and the accent when not.
    const Row rows[] = {
        {Metric::cpu, {0.69, {}, {}, false}, accent},
        {Metric::cpu, {0.7, {}, {}, false}, NamedColor::orange()},
        {Metric::memory, {0.9, {}, {}, false}, NamedColor::red()},
        {Metric::temperature, {0, 74.9, {}, false}, accent},
        {Metric::temperature, {0, 75, {}, false}, NamedColor::orange()},
        {Metric::temperature, {0, 90, {}, false}, NamedColor::red()},
        {Metric::temperature, {0.95, std::nullopt, {}, false}, accent},
        {Metric::battery, {0, {}, 19, true}, NamedColor::red()},
        {Metric::battery, {0, {}, 20, true}, NamedColor::green()},
        {Metric::battery, {0, {}, 20, false}, accent},
        {Metric::battery, {0, {}, std::nullopt, true}, accent},
        {Metric::network, {1, {}, {}, false}, accent},
    };
    for (const Row &row : rows)
        EXPECT_EQ(WidgetFunctions::tint(row.metric, row.reading, accent), row.tint)
            << row.metric.rawValue().toStdString();
}

TEST(WidgetFunctions, OnlyTheLastSixActionsAreQuickTools)
{
    for (NotchAction::Action action : NotchAction::allCases()) {
        const std::optional<QuickTool::Tool> tool = WidgetFunctions::quickTool(action);
        // Relies on the order of allCases(): the first six actions, 0 to 5, have no tool.
        // Inserting an action among them shifts the limit.
        const int index = int(NotchAction::allCases().indexOf(action));
        EXPECT_EQ(tool.has_value(), index >= 6) << NotchAction::rawValue(action).toStdString();
        // Those six share their names with their tools.
        if (tool) {
            EXPECT_EQ(QuickTool::rawValue(*tool), NotchAction::rawValue(action));
        }
    }
}

TEST(WidgetFunctions, TheProcessorChartKeepsTwoMinutesAndAScaleOf25To100)
{
    // A fixed moment instead of the clock, so the ages of the samples are exact.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    // Splits the load three to one between user and system, so the expected points prove that both
    // are added: 0.15 + 0.05 becomes 20 per cent.
    const auto sample = [&](int secondsAgo, double load) {
        SystemMonitor::Sample s;
        s.date = now.addSecs(-secondsAgo);
        s.user = load * 0.75;
        s.system = load * 0.25;
        return s;
    };
    // Older than 120 s and later than now are left out.
    const QList<QPointF> points =
        WidgetFunctions::recentSamples({sample(121, 0.9), sample(120, 0.2), sample(3, 0.5), sample(-1, 0.9)}, now, 120);
    ASSERT_EQ(points.size(), 2);
    // x is the age in seconds and y the load in per cent. A sample exactly 120 s old still counts.
    EXPECT_EQ(points.at(0), QPointF(120, 20));
    EXPECT_EQ(points.at(1), QPointF(3, 50));

    // The top is 1.25 times the highest load, held between 25 and 100: 10 gives 12.5 and so 25, 50
    // gives 62.5, 90 gives 112.5 and so 100. An empty chart gets 25.
    const std::pair<QList<QPointF>, double> tops[] = {
        {{}, 25},
        {{{5, 10}}, 25},
        {{{5, 10}, {2, 50}}, 62.5},
        {{{5, 90}}, 100},
    };
    for (const auto &[chart, top] : tops)
        EXPECT_DOUBLE_EQ(WidgetFunctions::chartTop(chart), top) << chart.size();
}

TEST(WidgetFunctions, GaugesAndActionTitlesInBothLanguages)
{
    // Only two figures are set; the GPU gauge must still be there, without a warning.
    MetricFigures figures;
    figures.cpu = 0.72;
    figures.temperature = 91;
    const struct
    {
        const char *language;
        QStringList captions;
        const char *clean, *keepAwake;
    } rows[] = {
        {"en", {"CPU", "GPU", "Memory", "Temp"}, "Clean", "Keep Awake"},
        {"zh", {"CPU", "GPU", "内存", "温度"}, "清理缓存", "保持亮屏"},
    };
    for (const auto &row : rows) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(row.language));
        QStringList captions;
        for (const WidgetFunctions::Gauge &gauge : WidgetFunctions::gauges(figures))
            captions.append(gauge.caption);
        EXPECT_EQ(captions, row.captions) << row.language;
        EXPECT_EQ(WidgetFunctions::actionTitle(NotchAction::clean), QString::fromUtf8(row.clean));
        EXPECT_EQ(WidgetFunctions::actionTitle(NotchAction::keepAwake), QString::fromUtf8(row.keepAwake));
    }
    // Warnings keep their colours; the rest take the accent (none here).
    const QList<WidgetFunctions::Gauge> gauges = WidgetFunctions::gauges(figures);
    // 0.72 is past the orange limit of 0.7, and 91 degrees past the red one of 90. The indexes
    // follow the caption order checked above.
    EXPECT_EQ(gauges.at(0).warning, NamedColor::orange());
    EXPECT_FALSE(gauges.at(1).warning.isValid());
    EXPECT_EQ(gauges.at(3).warning, NamedColor::red());
    EXPECT_EQ(WidgetFunctions::actionSymbol(NotchAction::checkup), QStringLiteral("stethoscope"));
}
