#include "menubar/MenuBarPanel.h"

#include "foundation/Format.h"
#include "monitor/DevicesModel.h"
#include "monitor/Metric.h"
#include "monitor/SystemMonitor.h"

#include <QVariantMap>
#include <array>
#include <cstdlib>

MenuBarPanel::MenuBarPanel(SystemMonitor &monitor, DevicesModel *devices, QObject *parent)
    : QObject(parent)
    , m_monitor(monitor)
    , m_devices(devices)
{
    connect(&m_monitor, &SystemMonitor::figuresChanged, this, &MenuBarPanel::changed);
    connect(&m_monitor, &SystemMonitor::memoryChanged, this, &MenuBarPanel::changed);
    connect(&m_monitor, &SystemMonitor::diskFreeChanged, this, &MenuBarPanel::changed);
}

QString MenuBarPanel::batterySymbolFor(int percent, bool charging)
{
    if (charging)
        return QStringLiteral("battery.100percent.bolt");
    int level = 0;
    for (int candidate : {0, 25, 50, 75, 100}) {
        if (std::abs(percent - candidate) < std::abs(percent - level))
            level = candidate;
    }
    return QStringLiteral("battery.%1percent").arg(level);
}

QString MenuBarPanel::batteryText() const
{
    const std::optional<int> battery = m_monitor.battery();
    return battery ? QString::number(*battery) + QLatin1Char('%') : QString();
}

QString MenuBarPanel::batterySymbol() const
{
    const std::optional<int> battery = m_monitor.battery();
    return battery ? batterySymbolFor(*battery, m_monitor.charging()) : QString();
}

QVariantList MenuBarPanel::rings() const
{
    const MetricFigures figures = MetricFigures::of(m_monitor);
    QVariantList list;
    for (Metric metric : {Metric::cpu, Metric::gpu, Metric::memory, Metric::temperature}) {
        list.append(QVariantMap{{QStringLiteral("title"), metric.title()},
                                {QStringLiteral("value"), metric.valueText(figures)},
                                {QStringLiteral("fraction"), metric.fraction(figures)}});
    }
    return list;
}

QString MenuBarPanel::downText() const
{
    return SystemMonitor::compactRate(m_monitor.down());
}

QString MenuBarPanel::upText() const
{
    return SystemMonitor::compactRate(m_monitor.up());
}

QString MenuBarPanel::freeText() const
{
    return formatBytes(m_monitor.diskFree());
}
