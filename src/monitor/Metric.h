#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

class SystemMonitor;

// The monitor's figures that metrics are read from, copied so that a reader
// can judge them without a live sampler.
struct MetricFigures
{
    double cpu = 0;
    double gpu = 0;
    bool gpuAvailable = true;
    double memory = 0;
    std::optional<double> temperature;
    std::optional<int> battery;
    qint64 down = 0;
    qint64 diskFree = 0;
    double diskUsed = 0;

    static MetricFigures of(const SystemMonitor &monitor);
};

// One machine figure a consumer can show (menu bar, widgets, notch, settings).
// Its identity is its raw value.
class Metric
{
public:
    // Declaration order is the order of allCases().
    enum Id : quint8 { cpu, gpu, memory, temperature, network, disk, battery };

    constexpr Metric(Id id)
        : m_id(id)
    {
    }

    // The metric named exactly by `raw`; none for any other text.
    static std::optional<Metric> fromRawValue(QStringView raw);
    static const QList<Metric> &allCases();
    // The metrics named in a comma list, in the order of allCases(): empty
    // pieces, unknown names and repeats are ignored; names are exact.
    static QList<Metric> parseList(QStringView text);

    constexpr Id value() const { return m_id; }
    QString rawValue() const;
    // The bilingual label ("CPU", "Memory" / "内存", …) in the current language.
    QString title() const;
    // The symbol name shown beside it.
    QString symbol() const;
    // How full the figure is, 0 to 1 ("no reading" has its own value).
    double fraction(const MetricFigures &figures) const;
    double fraction(const SystemMonitor &monitor) const;
    // The short figure: "12%", "48°", "↓2K", "120 GB", "AC"; "--" when there
    // is no reading or it is not a finite number.
    QString valueText(const MetricFigures &figures) const;
    QString valueText(const SystemMonitor &monitor) const;

    friend constexpr bool operator==(Metric a, Metric b) { return a.m_id == b.m_id; }
    friend constexpr bool operator!=(Metric a, Metric b) { return a.m_id != b.m_id; }

private:
    Id m_id;
};

// The load band of a fraction: 0 below 0.4, 1 below 0.75, else 2.
int metricLevel(double fraction);
