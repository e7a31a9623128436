#pragma once

#include "foundation/CleanRecord.h"
#include "foundation/NotchAction.h"
#include "monitor/Metric.h"
#include "monitor/SystemMonitor.h"
#include "tools/QuickTool.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointF>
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

// An action's button title and symbol in the current language; the six
// quick-tool actions take the tool's.
QString actionTitle(NotchAction::Action action);
QString actionSymbol(NotchAction::Action action);

// "Last clean-up yesterday · freed 1.2 GB" for the newest record that was not
// undone (`records` newest first), or "No clean-up yet".
QString lastCleanText(const QList<CleanRecord> &records, const QDateTime &now);

// The processor chart: every history sample dated within the last `seconds`
// (neither older nor after `now`), in history order, as (seconds before now,
// user plus system time in per cent).
QList<QPointF> recentSamples(const QList<SystemMonitor::Sample> &history, const QDateTime &now, int seconds);
// The top of the chart's scale: 1.25 × the highest point, kept within 25 to
// 100 per cent (25 without points).
double chartTop(const QList<QPointF> &points);

// One gauge of the performance widgets: its metric, fraction, value text,
// caption ("Temp" for the temperature) and warning colour (invalid: the
// accent).
struct Gauge
{
    QString metric;
    double fraction = 0;
    QString valueText;
    QString caption;
    QColor warning;

    friend bool operator==(const Gauge &, const Gauge &) = default;
};
// Processor, graphics, memory and temperature, in that order.
QList<Gauge> gauges(const MetricFigures &figures);

} // namespace WidgetFunctions
