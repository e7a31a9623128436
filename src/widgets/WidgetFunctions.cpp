/*
 * Turns live figures, clean-up records and processor samples into the colours, texts and chart
 * points that widgets draw, keeping no state between calls. gauges() colours its entries through
 * tint(), while actionTitle() and actionSymbol() ask quickTool() first and fall back to the
 * action's own text. Times are judged against the `now` passed in, so the same input gives the
 * same choice of records and samples.
 */
#include "widgets/WidgetFunctions.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "foundation/NamedColor.h"

#include <algorithm>

namespace WidgetFunctions {

QColor tint(Metric metric, const MetricReading &reading, const QColor &accent)
{
    switch (metric.value()) {
    case Metric::battery:
        if (!reading.batteryLevel)
            return accent;
        // A low level wins over charging: 15 per cent on the charger is red, while 20 is green
        // there and the accent off it.
        if (*reading.batteryLevel < 20)
            return NamedColor::red();
        return reading.charging ? NamedColor::green() : accent;
    case Metric::network:
        return accent;
    case Metric::temperature:
        if (!reading.temperature)
            return accent;
        if (*reading.temperature >= 90)
            return NamedColor::red();
        return *reading.temperature >= 75 ? NamedColor::orange() : accent;
    case Metric::cpu:
    case Metric::gpu:
    case Metric::memory:
    case Metric::disk:
        break;
    }
    // Both limits belong to the stronger colour: 0.9 is red, 0.89 and 0.7 are orange, 0.69 keeps
    // the accent.
    if (reading.fraction >= 0.9)
        return NamedColor::red();
    return reading.fraction >= 0.7 ? NamedColor::orange() : accent;
}

QString formatRate(qint64 n)
{
    // The leading :: is essential: without it the name would resolve to this function, which would
    // call itself without end.
    return ::formatRate(n);
}

std::optional<QuickTool::Tool> quickTool(NotchAction::Action action)
{
    switch (action) {
    case NotchAction::keepAwake:
        return QuickTool::keepAwake;
    case NotchAction::darkMode:
        return QuickTool::darkMode;
    case NotchAction::lockScreen:
        return QuickTool::lockScreen;
    case NotchAction::cleanKeyboard:
        return QuickTool::cleanKeyboard;
    case NotchAction::desktopIcons:
        return QuickTool::desktopIcons;
    case NotchAction::screenSaver:
        return QuickTool::screenSaver;
    // Listed one by one without a default, so a compiler that checks enum switches can point out
    // an action added later.
    case NotchAction::clean:
    case NotchAction::release:
    case NotchAction::shelf:
    case NotchAction::checkup:
    case NotchAction::capture:
    case NotchAction::pomodoro:
        break;
    }
    return std::nullopt;
}

QString actionTitle(NotchAction::Action action)
{
    if (const std::optional<QuickTool::Tool> tool = WidgetFunctions::quickTool(action))
        return QuickTool::title(*tool);
    return NotchAction::title(action);
}

QString actionSymbol(NotchAction::Action action)
{
    if (const std::optional<QuickTool::Tool> tool = WidgetFunctions::quickTool(action))
        return QuickTool::symbol(*tool);
    return NotchAction::symbol(action);
}

QString lastCleanText(const QList<CleanRecord> &records, const QDateTime &now)
{
    for (const CleanRecord &record : records) {
        // A record that does not say whether it was undone counts as not undone.
        if (record.undone.value_or(false))
            continue;
        return Lang::pick(QStringLiteral("上次清理 "), QStringLiteral("Last clean-up "))
               + formatRelativeDate(record.date, now)
               + Lang::pick(QStringLiteral(" · 腾出 "), QStringLiteral(" · freed ")) + formatBytes(record.bytes);
    }
    return Lang::pick(QStringLiteral("还没清理过"), QStringLiteral("No clean-up yet"));
}

QList<QPointF> recentSamples(const QList<SystemMonitor::Sample> &history, const QDateTime &now, int seconds)
{
    QList<QPointF> points;
    const QDateTime from = now.addSecs(-seconds);
    for (const SystemMonitor::Sample &sample : history) {
        if (sample.date < from || sample.date > now)
            continue;
        // x is the sample's age, so it shrinks towards the newest: a sample 30 s old with 0.3 user
        // and 0.1 system becomes (30, 40).
        points.append({sample.date.msecsTo(now) / 1000.0, (sample.user + sample.system) * 100});
    }
    return points;
}

double chartTop(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return 25;
    double peak = 0;
    for (const QPointF &point : points)
        peak = std::max(peak, point.y());
    // A peak of 10 gives 12.5 and is raised to 25, 60 gives 75, and 90 gives 112.5 and is cut to
    // 100.
    return std::min(std::max(1.25 * peak, 25.0), 100.0);
}

QList<Gauge> gauges(const MetricFigures &figures)
{
    QList<Gauge> list;
    for (Metric metric :
         {Metric(Metric::cpu), Metric(Metric::gpu), Metric(Metric::memory), Metric(Metric::temperature)}) {
        MetricReading reading;
        reading.fraction = metric.fraction(figures);
        // Filled in for every gauge, but tint() looks at it for the temperature metric alone; a
        // hot chip does not colour the processor's gauge.
        reading.temperature = figures.temperature;
        // The invalid QColor passed as accent comes back when nothing is wrong, so a valid colour
        // here means orange or red.
        list.append({metric.rawValue(), reading.fraction, metric.valueText(figures),
                     metric == Metric::temperature ? Lang::pick(QStringLiteral("温度"), QStringLiteral("Temp"))
                                                   : metric.title(),
                     tint(metric, reading, QColor())});
    }
    return list;
}

} // namespace WidgetFunctions
