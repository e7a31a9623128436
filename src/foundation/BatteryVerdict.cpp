/*
 * Maps the optional capacity share to one of three texts; absence is tested first because the
 * comparison dereferences the value, and exactly 80 counts as normal.
 */
#include "foundation/BatteryVerdict.h"

#include "foundation/Lang.h"

namespace BatteryVerdict {

QString capacityVerdict(const platform::BatteryFacts &battery)
{
    if (!battery.maxCapacityPercent)
        return Lang::pick("容量未知", "Capacity unavailable");
    if (*battery.maxCapacityPercent < 80)
        return Lang::pick("容量偏低，建议检查", "Low capacity; consider service");
    return Lang::pick("容量正常（估算）", "Capacity normal (estimated)");
}

} // namespace BatteryVerdict
