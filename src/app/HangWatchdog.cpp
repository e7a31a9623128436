/*
 * Measures the time since the main thread last beat and logs a line when it grows too long; the
 * two threads share the heartbeat, which the mutex guards.
 */
#include "app/HangWatchdog.h"

#include "app/CrashGuard.h"
#include "foundation/Clock.h"

#include <QTimer>

#include <chrono>
#include <thread>

HangWatchdog::HangWatchdog(Logger logger)
    : m_logger(std::move(logger))
    , m_heartbeatMs(Clock::shared().monotonicMs())
{
}

HangWatchdog &HangWatchdog::shared()
{
    // Never deleted, because the detached checker thread goes on using it until the process ends.
    static auto *instance = new HangWatchdog([](const QString &line) { CrashGuard::log(line); });
    return *instance;
}

void HangWatchdog::beat()
{
    const qint64 now = Clock::shared().monotonicMs();
    QMutexLocker lock(&m_mutex);
    m_heartbeatMs = now;
}

std::optional<QString> HangWatchdog::check()
{
    qint64 heartbeat;
    {
        QMutexLocker lock(&m_mutex);
        heartbeat = m_heartbeatMs;
    }
    const qint64 stallMs = Clock::shared().monotonicMs() - heartbeat;
    // A stall of 12,400 ms is logged as 12 seconds. Between 8,000 and 10,000 ms the flag stays as
    // it is, so a stall hovering near the limit is not logged again.
    if (stallMs > 10000 && !m_reported) {
        m_reported = true;
        const QString line = QStringLiteral("界面卡顿：主线程无响应 %1 秒").arg(stallMs / 1000);
        if (m_logger)
            m_logger(line);
        return line;
    }
    if (stallMs < 8000)
        m_reported = false;
    return std::nullopt;
}

void HangWatchdog::start()
{
    if (m_timer)
        return;
    // A fresh beat keeps the time between construction and start from counting as a stall.
    beat();
    m_timer = new QTimer;
    m_timer->setInterval(kBeatMs);
    m_timer->setTimerType(Qt::CoarseTimer);
    QObject::connect(m_timer, &QTimer::timeout, [this] { beat(); });
    m_timer->start();

    // The checker lives as long as the process; nothing waits for it at exit.
    std::thread([this] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kCheckMs));
            check();
        }
    }).detach();
}
