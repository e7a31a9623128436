/*
 * Turns system readings into what a metric display needs: a fraction, a short text, a title and a
 * symbol name. A metric is just an id, and the figures come in as a MetricFigures; the overloads
 * taking a monitor first copy its readings with MetricFigures::of(). The id doubles as an index
 * into the name and symbol tables, so the enum and both tables must keep one order.
 */
#include "monitor/Metric.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "monitor/SystemMonitor.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
// The position is the id, and fromRawValue() casts it back. These names are also what stored
// metric lists contain, so renaming one makes parseList() skip it in lists saved earlier.
constexpr std::array<const char *, 7> raw = {"cpu", "gpu", "memory", "temperature", "network", "disk", "battery"};

// Truncating a value that is not finite (or far out of range) to an integer
// is undefined, so such a figure has no text.
bool printable(double value)
{
    return std::isfinite(value) && std::fabs(value) < 1e15;
}

// A share as a whole percent, truncated. The small allowance keeps a share
// held in whole percents, such as 0.57 (stored as 0.5699…), at 57 rather than
// 56, as Mac Status and the notch read it.
QString percentText(double fraction)
{
    const double percent = fraction * 100;
    if (!printable(percent))
        return QStringLiteral("--");
    // 0.57 × 100 comes out just under 57 and the allowance lifts it over, while 56.8 still gives
    // 56. There is no clamp, so 1.2 reads "120%".
    return QString::number(static_cast<long long>(std::trunc(percent + 1e-9))) + QLatin1Char('%');
}
} // namespace

MetricFigures MetricFigures::of(const SystemMonitor &monitor)
{
    MetricFigures figures;
    figures.cpu = monitor.cpu();
    figures.gpu = monitor.gpu();
    figures.gpuAvailable = monitor.gpuAvailable();
    figures.memory = monitor.memory();
    figures.temperature = monitor.temperature();
    figures.battery = monitor.battery();
    figures.down = monitor.down();
    figures.diskFree = monitor.diskFree();
    figures.diskUsed = monitor.diskUsed();
    return figures;
}

// The result follows the order of allCases(), not that of the text, and the set absorbs
// duplicates: "memory,cpu,cpu,other" gives cpu, then memory. Unknown names are dropped, and so is
// a name with a space around it.
QList<Metric> Metric::parseList(QStringView text)
{
    QSet<QString> named;
    for (QStringView piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        named.insert(piece.toString());
    QList<Metric> metrics;
    for (Metric metric : allCases()) {
        if (named.contains(metric.rawValue()))
            metrics.append(metric);
    }
    return metrics;
}

double Metric::fraction(const MetricFigures &f) const
{
    switch (m_id) {
    case cpu:
        return f.cpu;
    case gpu:
        return f.gpu;
    case memory:
        return f.memory;
    case temperature:
        if (!f.temperature)
            return 0.0625;
        // The scale runs from 25 to 105 degrees, so 65 gives 0.5 and values outside are pinned to
        // the ends. The figure used above for a missing reading equals that of 30 degrees.
        return std::clamp((*f.temperature - 25) / 80, 0.0, 1.0);
    case network:
        // Full scale is 10,000,000: a rate of 2,500,000 gives 0.25 and anything faster stays at 1.
        return std::min(double(f.down) / 10'000'000, 1.0);
    case disk:
        return f.diskUsed;
    case battery:
        // Without a battery the fraction is full, which goes with the "AC" that valueText() shows.
        return f.battery ? *f.battery / 100.0 : 1.0;
    }
    return 0;
}

double Metric::fraction(const SystemMonitor &monitor) const
{
    return fraction(MetricFigures::of(monitor));
}

QString Metric::valueText(const MetricFigures &f) const
{
    switch (m_id) {
    case cpu:
        return percentText(f.cpu);
    case gpu:
        return f.gpuAvailable ? percentText(f.gpu) : QStringLiteral("--");
    case memory:
        return percentText(f.memory);
    case temperature:
        if (!f.temperature || !printable(*f.temperature))
            return QStringLiteral("--");
        // Rounded, unlike the percentages: 64.6 reads "65°".
        return QString::number(static_cast<long long>(std::round(*f.temperature))) + QStringLiteral("°");
    case network:
        return QStringLiteral("↓") + SystemMonitor::compactRate(f.down);
    case disk:
        return formatBytes(f.diskFree);
    case battery:
        return f.battery ? QString::number(*f.battery) + QLatin1Char('%') : QStringLiteral("AC");
    }
    return QString();
}

QString Metric::valueText(const SystemMonitor &monitor) const
{
    return valueText(MetricFigures::of(monitor));
}

std::optional<Metric> Metric::fromRawValue(QStringView text)
{
    for (size_t i = 0; i < raw.size(); ++i) {
        if (text == QLatin1String(raw[i]))
            return Metric(Id(i));
    }
    return std::nullopt;
}

// Built once on first use and kept for the program's life, so the returned reference stays valid.
const QList<Metric> &Metric::allCases()
{
    static const QList<Metric> all = {cpu, gpu, memory, temperature, network, disk, battery};
    return all;
}

QString Metric::rawValue() const
{
    return QString::fromLatin1(raw[m_id]);
}

QString Metric::title() const
{
    switch (m_id) {
    case cpu:
        return QStringLiteral("CPU");
    case gpu:
        return QStringLiteral("GPU");
    case memory:
        return Lang::pick("内存", "Memory");
    case temperature:
        return Lang::pick("芯片温度", "Chip Temp");
    case network:
        return Lang::pick("网速", "Network");
    case disk:
        return Lang::pick("磁盘", "Disk");
    case battery:
        return Lang::pick("电池", "Battery");
    }
    return QString();
}

QString Metric::symbol() const
{
    static constexpr std::array<const char *, 7> symbols = {
        "cpu",           "square.stack.3d.up.fill", "memorychip", "thermometer.medium", "arrow.up.arrow.down",
        "internaldrive", "battery.75percent"};
    return QString::fromLatin1(symbols[m_id]);
}

// The bounds belong to the upper level: 0.4 is already 1 and 0.75 is already 2. On the temperature
// scale these are 57 and 85 degrees.
int metricLevel(double fraction)
{
    if (fraction < 0.4)
        return 0;
    return fraction < 0.75 ? 1 : 2;
}
