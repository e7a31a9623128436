#include "monitor/Metric.h"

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
