/*
 * Multiplies the page count by the page size, both asked of sysconf.
 */
#include "platform/MemoryInfo.h"

#include <unistd.h>

namespace platform {

quint64 physicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widened before multiplying, since the product can exceed a 32-bit long.
    return quint64(pages) * quint64(pageSize);
}

} // namespace platform
