#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// The mascot's outfit, which follows the user's day: a commuter's look on
// weekday mornings, lunch at noon, slacking in the afternoon, off work in the
// evening, a night cap at night, the weekend, and the night owl's look while
// the user still codes late.
class PemmoLook
{
public:
    enum Value { plain, commute, lunch, slack, offWork, sleep, weekend, nightOwl };

    constexpr PemmoLook(Value value = plain)
        : m_value(value)
    {
    }
    constexpr Value value() const { return m_value; }
    constexpr bool operator==(const PemmoLook &other) const = default;

    // The case name ("offWork").
    QString rawValue() const;
    static std::optional<PemmoLook> fromRawValue(const QString &raw);
    // The mascot's word when it changes into this look; none for plain.
    std::optional<QString> line() const;

    // The outfit for `date`: plain when looks by time are off, else the
    // schedule in local time, with the rhythm's word on recent coding.
    static PemmoLook forDate(const QDateTime &date);
    // "pemmoLookByTime"; absent or of another type counts as on.
    static bool byTimeEnabled();
    // The schedule for `date` as given (its own time zone), with the weekend
    // as `locale` counts it.
    static PemmoLook scheduled(const QDateTime &date, const QLocale &locale, bool codingLate);

private:
    Value m_value;
};
