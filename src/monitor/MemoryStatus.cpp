/*
 * Takes one snapshot of physical memory from the shared statistics; the total is read first
 * because it caps the used figure.
 */
#include "monitor/MemoryStatus.h"

#include "platform/sensors/MemoryStats.h"

#include <algorithm>

MemoryStatus MemoryStatus::read()
{
    const platform::MemoryStats &stats = platform::MemoryStats::shared();
    MemoryStatus status;
    status.total = stats.physicalMemory();
    if (const std::optional<qint64> used = stats.usedMemory())
        status.used = std::min(*used, status.total);
    return status;
}
