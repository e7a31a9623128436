#pragma once

// The mascot's outfit, which follows the user's day, in its fixed order.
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

private:
    Value m_value;
};
