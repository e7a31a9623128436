#include "widgets/WidgetFunctions.h"
#include "foundation/NamedColor.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using WidgetFunctions::MetricReading;

TEST(WidgetFunctions, FormatsRatesInUnitsOf1024)
{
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
        const int index = int(NotchAction::allCases().indexOf(action));
        EXPECT_EQ(tool.has_value(), index >= 6) << NotchAction::rawValue(action).toStdString();
        // Those six share their names with their tools.
        if (tool) {
            EXPECT_EQ(QuickTool::rawValue(*tool), NotchAction::rawValue(action));
        }
    }
}
