/*
 * Stamps the time under a mutex, releases it, then queues the allocator's work on the global
 * thread pool, so the caller doesn't wait for it.
 */
#include "care/MemoryTrim.h"

#include "foundation/Clock.h"
#include "platform/sensors/MemoryStats.h"

#include <QMutex>
#include <QThreadPool>

namespace {
QMutex mutex;
std::optional<QDateTime> last;
} // namespace

void MemoryTrim::relieve()
{
    {
        QMutexLocker lock(&mutex);
        last = Clock::shared().now();
    }
    QThreadPool::globalInstance()->start([] { platform::MemoryStats::shared().releaseFreeMemory(); });
}

std::optional<QDateTime> MemoryTrim::lastRelief()
{
    QMutexLocker lock(&mutex);
    return last;
}
