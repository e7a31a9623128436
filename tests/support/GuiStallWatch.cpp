#include "support/GuiStallWatch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QThread>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr auto kPingInterval = std::chrono::milliseconds(5);

int currentThreadID()
{
    return int(::syscall(SYS_gettid));
}

// Nanoseconds the thread `tid` of this process has spent runnable but
// waiting for a processor (the second field of its schedstat).
std::int64_t runQueueWait(int tid)
{
    QFile file(QStringLiteral("/proc/self/task/%1/schedstat").arg(tid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
}

} // namespace

GuiStallWatch::GuiStallWatch()
    : m_guiThread(currentThreadID())
    , m_receiver(std::make_unique<QObject>())
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    m_thread = std::thread([this] { watch(); });
}

GuiStallWatch::~GuiStallWatch()
{
    stop();
}

void GuiStallWatch::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    // Pings still queued are dropped with their receiver.
    m_receiver.reset();
}

void GuiStallWatch::reset()
{
    m_longestNs = 0;
}

std::chrono::milliseconds GuiStallWatch::longest() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(m_longestNs.load()));
}

void GuiStallWatch::watch()
{
    QObject *receiver = m_receiver.get();
    while (!m_stop) {
        if (!m_pending) {
            m_pending = true;
            const auto posted = std::chrono::steady_clock::now();
            const std::int64_t queuedBefore = runQueueWait(m_guiThread);
            QMetaObject::invokeMethod(
                receiver, [this, posted, queuedBefore] { answered(posted, queuedBefore); }, Qt::QueuedConnection);
        }
        std::this_thread::sleep_for(m_pending ? std::chrono::milliseconds(1) : kPingInterval);
    }
}

void GuiStallWatch::answered(std::chrono::steady_clock::time_point posted, std::int64_t queuedBefore)
{
    const std::int64_t waited =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - posted).count();
    const std::int64_t queued = runQueueWait(m_guiThread) - queuedBefore;
    const std::int64_t stall = std::max<std::int64_t>(0, waited - std::max<std::int64_t>(0, queued));
    if (stall > m_longestNs)
        m_longestNs = stall;
    m_pending = false;
}
