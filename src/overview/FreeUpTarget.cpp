/*
 * Turns the shortfall in free space into a round suggestion.
 */
#include "overview/FreeUpTarget.h"

#include "overview/SpaceLevel.h"

#include <algorithm>

int FreeUpTarget::suggestedGB(qint64 free, qint64 total)
{
    constexpr qint64 GB = 1'000'000'000LL;
    const qint64 missing = std::max<qint64>(0, SpaceLevel::lowSpaceThreshold(total) - free);
    const qint64 gigabytes = (missing + GB - 1) / GB;
    // Missing 23.4 GB gives 24, then 30; zero yields 10.
    const qint64 tens = (gigabytes + 9) / 10 * 10;
    return int(std::max<qint64>(10, tens));
}
