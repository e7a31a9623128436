#include "care/MemoryTrim.h"

#include "foundation/Clock.h"
#include "platform/MemoryStats.h"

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
        last = Clock::current().now();
    }
    QThreadPool::globalInstance()->start([] { platform::MemoryStats::current().releaseFreeMemory(); });
}

std::optional<QDateTime> MemoryTrim::lastRelief()
{
    QMutexLocker lock(&mutex);
    return last;
}
