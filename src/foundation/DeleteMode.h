#pragma once

#include <QHashFunctions>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

// Whether removed items go to the Trash or are deleted outright. Behaves like
// a plain enumeration (`DeleteMode::trash`, switch, ==) and carries its raw
// text, which is what the "deleteMode" setting holds.
class DeleteMode
{
    Q_GADGET
public:
    enum Value : quint8 {
        trash,
        permanent,
    };
    Q_ENUM(Value)
    static constexpr int count = 2;

    constexpr DeleteMode(Value value = trash)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    constexpr Value value() const { return m_value; }

    // "trash" or "permanent".
    QString rawValue() const;
    // None for any other text (exact, case-sensitive comparison).
    static std::optional<DeleteMode> fromRawValue(const QString &raw);
    // Every case in declaration order.
    static const std::array<DeleteMode, count> &allCases();

    // The user's choice ("deleteMode"), read now; trash when unset or unknown.
    static DeleteMode current();

private:
    Value m_value;
};

inline size_t qHash(DeleteMode mode, size_t seed = 0) noexcept
{
    return qHash(static_cast<uint>(mode.value()), seed);
}
