#pragma once

namespace platform {

// The system service that keeps the lists of recently used items and
// documents. Restarting it makes it read those lists afresh after they were
// cleared. This host has no such service: a restart is counted and runs
// nothing. Callable from any thread.
void restartRecentItemsService();

// How many restarts were asked for since start (for tests).
int recentItemsRestarts();

} // namespace platform
