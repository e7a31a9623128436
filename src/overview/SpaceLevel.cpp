/*
 * Sorts free space into levels, testing fixed and clamped byte limits before the free share.
 */
#include "overview/SpaceLevel.h"

#include <algorithm>

SpaceLevel::Value SpaceLevel::from(qint64 free, qint64 total)
{
    if (total <= 0 || free < 0)
        return moderate;
    if (free < 10'000'000'000LL)
        return critical;
    if (free < lowSpaceThreshold(total))
        return tight;
    return double(free) / double(total) >= 0.3 ? plenty : moderate;
}

qint64 SpaceLevel::lowSpaceThreshold(qint64 total)
{
    // Splitting total avoids overflow in total * 12. 250 GB gives 30 GB; 100 GB gives 12, raised
    // to 20.
    return std::clamp<qint64>(total / 100 * 12 + total % 100 * 12 / 100, 20'000'000'000LL, 40'000'000'000LL);
}
