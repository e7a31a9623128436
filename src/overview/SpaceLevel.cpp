#include "overview/SpaceLevel.h"

#include <algorithm>

SpaceLevel::Value SpaceLevel::from(qint64 free, qint64 total)
{
    if (total <= 0 || free < 0)
        return moderate;
    if (free < 10'000'000'000LL)
        return critical;
    // The low-space threshold: 12 % of the volume, kept between 20 and 40 GB.
    const qint64 threshold = std::clamp<qint64>(total / 100 * 12 + total % 100 * 12 / 100, 20'000'000'000LL, 40'000'000'000LL);
    if (free < threshold)
        return tight;
    return double(free) / double(total) >= 0.3 ? plenty : moderate;
}
