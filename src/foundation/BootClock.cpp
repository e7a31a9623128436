/*
 * Gives a millisecond count through a replaceable global pointer, falling back to the system clock
 * when none is installed. Only the pointer is kept, so an installed clock must outlive its use.
 */
#include "foundation/BootClock.h"

#include <QElapsedTimer>
#include <atomic>
#include <ctime>

namespace {
std::atomic<const BootClock *> installed{nullptr};
} // namespace

qint64 BootClock::nowMs() const
{
    timespec ts{};
    if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0) {
        // Starts at the first failed call, so this count begins near zero and is unrelated to boot
        // time.
        static QElapsedTimer fallback = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return fallback.elapsed();
    }
    // 12 s and 345678901 ns give 12345; the rest of a millisecond is cut off.
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

const BootClock &BootClock::shared()
{
    static const BootClock system;
    const BootClock *clock = installed.load();
    return clock ? *clock : system;
}

void BootClock::install(const BootClock *clock)
{
    installed.store(clock);
}

qint64 ManualBootClock::nowMs() const
{
    QMutexLocker lock(&m_mutex);
    return m_ms;
}

void ManualBootClock::advance(qint64 ms)
{
    QMutexLocker lock(&m_mutex);
    m_ms += ms;
}
