#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

// The kind of a removable item. Behaves like a plain enumeration
// (`ItemKind::cache`, switch, ==) and carries its raw text, title, symbol and
// colour. The raw text is the case name; it is what JSON holds.
class ItemKind
{
    Q_GADGET
public:
    enum Value : quint8 {
        app,
        cache,
        appSupport,
        preferences,
        container,
        groupContainer,
        savedState,
        logs,
        webData,
        launchItem,
        receipt,
        temp,
        crash,
        other,
    };
    Q_ENUM(Value)
    static constexpr int count = 14;

    constexpr ItemKind(Value value = other)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    constexpr Value value() const { return m_value; }

    // The case name, e.g. "appSupport".
    QString rawValue() const;
    // None for a text that names no case (exact comparison).
    static std::optional<ItemKind> fromRawValue(const QString &raw);
    // Every case in declaration order.
    static const std::array<ItemKind, count> &allCases();

    QString title() const;  // by the language rule, at call time
    QString symbol() const; // SF Symbols name
    QColor color() const;   // the platform's named colour

private:
    Value m_value;
};

inline size_t qHash(ItemKind kind, size_t seed = 0) noexcept
{
    return qHash(static_cast<uint>(kind.value()), seed);
}
