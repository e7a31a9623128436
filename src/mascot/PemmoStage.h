#pragma once

#include <optional>

// The mascot's growth stage, from the user's affinity: a liquid, in its cup,
// unmolding, done. Raw values 1 to 4.
class PemmoStage
{
public:
    enum Value { liquid = 1, cup = 2, unmolding = 3, done = 4 };

    constexpr PemmoStage(Value value = liquid)
        : m_value(value)
    {
    }
    constexpr Value value() const { return m_value; }
    constexpr int rawValue() const { return int(m_value); }
    constexpr bool operator==(const PemmoStage &other) const = default;

    // None for a raw value of 0 or above 4.
    static std::optional<PemmoStage> fromRawValue(int raw)
    {
        if (raw < 1 || raw > 4)
            return std::nullopt;
        return PemmoStage(Value(raw));
    }
    // Done from 250, unmolding from 100, cup from 30, else liquid.
    static constexpr PemmoStage forAffinity(long long affinity)
    {
        return affinity >= 250 ? done : affinity >= 100 ? unmolding : affinity >= 30 ? cup : liquid;
    }

private:
    Value m_value;
};
