#include "overview/FreedSpace.h"

#include "foundation/CleanRecord.h"
#include "overview/CleanHistory.h"

#include <algorithm>

namespace FreedSpace {

qint64 ofRecord(const CleanRecord &record)
{
    const qint64 purged = record.purgedBytes.value_or(0);
    qint64 trashed = 0;
    if (record.trashedBytes && (record.schema || *record.trashedBytes >= 1))
        trashed = *record.trashedBytes;
    else if ((record.undo && !record.undo->isEmpty()) || record.purgedBytes)
        trashed = record.bytes;
    if (record.undone.value_or(false))
        return purged;
    return std::max<qint64>(record.bytes - trashed, 0) + purged;
}

qint64 total()
{
    qint64 sum = 0;
    for (const CleanRecord &record : CleanHistory::load())
        sum += ofRecord(record);
    return sum;
}

} // namespace FreedSpace
