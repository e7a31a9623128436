/*
 * Converts moods to and from their text names through one table, so both directions agree.
 */
#include "mascot/PemmoMood.h"

#include <array>

namespace PemmoMoods {

namespace {
// A mood's numeric value is its index here, so the order must match the enum.
constexpr std::array<const char *, 7> kNames{"happy", "focused", "surprised", "sleepy", "proud", "worried", "dizzy"};
} // namespace

QString rawValue(PemmoMood mood)
{
    return QString::fromLatin1(kNames.at(std::size_t(mood)));
}

std::optional<PemmoMood> fromRawValue(const QString &raw)
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (raw == QLatin1String(kNames[i]))
            return PemmoMood(i);
    }
    return std::nullopt;
}

} // namespace PemmoMoods
