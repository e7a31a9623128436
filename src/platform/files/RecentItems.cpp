/*
 * Keeps a process-wide atomic count that restart requests raise and tests read.
 */
#include "platform/files/RecentItems.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int> restarts{0};
}

void restartRecentItemsService()
{
    ++restarts;
}

int recentItemsRestarts()
{
    return restarts.load();
}

} // namespace platform
