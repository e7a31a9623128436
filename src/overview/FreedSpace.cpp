/*
 * Adds up the freed bytes of the stored clean records; an empty history gives 0.
 */
#include "overview/FreedSpace.h"

#include "foundation/CleanHistory.h"
#include "foundation/CleanRecord.h"
#include "overview/TimelineRows.h"

namespace FreedSpace {

qint64 total()
{
    qint64 sum = 0;
    for (const CleanRecord &record : CleanHistory::load())
        sum += TimelineRows::freedBytes(record);
    return sum;
}

} // namespace FreedSpace
