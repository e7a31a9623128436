#pragma once

#include "foundation/NotchAction.h"
#include "monitor/Metric.h"
#include "tools/QuickTool.h"

#include <QColor>
#include <QString>
#include <optional>

// Small pure rules the widgets share with the notch and the menu bar. The
// space all clean-ups gave back is not here: it is the overview's
// FreedSpace::total(), handed to whoever shows it.
namespace WidgetFunctions {

// What the colour of a live figure is judged on: the metric's fraction (0 to
// 1), the chip temperature in °C, and the battery's level in per cent.
struct MetricReading
{
    double fraction = 0;
    std::optional<double> temperature;
    std::optional<int> batteryLevel;
    bool charging = false;
};

// Red, orange or green where the figure calls for it, else `accent`.
QColor tint(Metric metric, const MetricReading &reading, const QColor &accent);

// "512 B/s", "2 KB/s", "1.5 MB/s": units of 1024, always a decimal point.
QString formatRate(qint64 bytesPerSecond);

// The quick tool an action stands for; none for the notch's own six.
std::optional<QuickTool::Tool> quickTool(NotchAction::Action action);

} // namespace WidgetFunctions
