/*
 * Checks that free space and capacity map to the right level on both sides of each limit, and that
 * an unknown capacity or a negative free figure reads as moderate.
 */
#include "overview/SpaceLevel.h"

#include <gtest/gtest.h>

TEST(SpaceLevelTest, LevelsFollowTheThresholds)
{
    constexpr qint64 GB = 1'000'000'000LL;
    // Below 10 GB is critical whatever the capacity: one byte less is critical, exactly 10 GB is
    // tight.
    const struct
    {
        qint64 free, total;
        SpaceLevel::Value level;
    } cases[] = {
        {9'999'999'999LL, 100 * GB, SpaceLevel::critical},
        {10 * GB, 100 * GB, SpaceLevel::tight}, // threshold clamps up to 20 GB
        {29 * GB, 250 * GB, SpaceLevel::tight}, // threshold 30 GB
        {31 * GB, 250 * GB, SpaceLevel::moderate},
        {80 * GB, 250 * GB, SpaceLevel::plenty},
        {39 * GB, 1000 * GB, SpaceLevel::tight}, // threshold clamps down to 40 GB
        {41 * GB, 1000 * GB, SpaceLevel::moderate},
        {5 * GB, 0, SpaceLevel::moderate},
        {-1, 100 * GB, SpaceLevel::moderate},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpaceLevel::from(c.free, c.total), c.level) << c.free << " of " << c.total;
}
