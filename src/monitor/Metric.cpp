#include "monitor/Metric.h"

#include "foundation/Lang.h"

#include <array>

namespace {
constexpr std::array<const char *, 7> raw = {"cpu", "gpu", "memory", "temperature", "network", "disk", "battery"};
}

std::optional<Metric> Metric::fromRawValue(QStringView text)
{
    for (size_t i = 0; i < raw.size(); ++i) {
        if (text == QLatin1String(raw[i]))
            return Metric(Id(i));
    }
    return std::nullopt;
}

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
