#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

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

    constexpr Id value() const { return m_id; }
    QString rawValue() const;
    // The bilingual label ("CPU", "Memory" / "内存", …) in the current language.
    QString title() const;
    // The symbol name shown beside it.
    QString symbol() const;

    friend constexpr bool operator==(Metric a, Metric b) { return a.m_id == b.m_id; }
    friend constexpr bool operator!=(Metric a, Metric b) { return a.m_id != b.m_id; }

private:
    Id m_id;
};
