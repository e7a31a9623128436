#include "widgets/WidgetFunctions.h"

#include "foundation/Format.h"
#include "foundation/NamedColor.h"

namespace WidgetFunctions {

QColor tint(Metric metric, const MetricReading &reading, const QColor &accent)
{
    switch (metric.value()) {
    case Metric::battery:
        if (!reading.batteryLevel)
            return accent;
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
    if (reading.fraction >= 0.9)
        return NamedColor::red();
    return reading.fraction >= 0.7 ? NamedColor::orange() : accent;
}

QString formatRate(qint64 n)
{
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

} // namespace WidgetFunctions
