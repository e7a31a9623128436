/*
 * Asks the platform once for the capacity of "/" and returns total and free, or zeros on failure.
 */
#include "monitor/DiskStatus.h"

#include "platform/volumes/Volumes.h"

DiskStatus DiskStatus::read()
{
    const platform::VolumeCapacity capacity = platform::Volumes::shared().capacity(QStringLiteral("/"));
    if (!capacity.ok)
        return {};
    DiskStatus status;
    status.total = capacity.total.value_or(0);
    status.free = capacity.freeForUse();
    return status;
}
