/*
 * A separate thread posts one ping at a time to an object living on the GUI thread, noting the
 * clock and that thread's processor times as it posts. The handler runs on the GUI thread, takes
 * the same readings again and keeps the largest differences in atomics, which can be read from
 * other threads.
 */
#include "support/GuiStallWatch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QThread>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr auto kPingInterval = std::chrono::milliseconds(5);

int currentThreadID()
{
    return int(::syscall(SYS_gettid));
}

} // namespace

// The GUI thread's time on a processor and waiting for one so far (the
// first two fields of its schedstat).
GuiStallWatch::Times GuiStallWatch::times() const
{
    QFile file(QStringLiteral("/proc/self/task/%1/schedstat").arg(m_guiThread));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return {};
    return {fields.at(0).toLongLong(), fields.at(1).toLongLong()};
}

GuiStallWatch::GuiStallWatch()
    : m_guiThread(currentThreadID())
    , m_receiver(std::make_unique<QObject>())
{
    // The thread id stored above and the receiver's thread affinity both come from the
    // constructing thread, so it has to be the GUI thread.
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    m_thread = std::thread([this] { watch(); });
}

GuiStallWatch::~GuiStallWatch()
{
    stop();
}

void GuiStallWatch::stop()
{
    // The watcher is joined before the receiver goes, because watch() posts through a raw pointer
    // to it. A second call finds nothing to join and does no harm.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    // Pings still queued are dropped with their receiver.
    m_receiver.reset();
}

void GuiStallWatch::reset()
{
    m_longestNs = 0;
    m_longestBlockedNs = 0;
}

std::chrono::milliseconds GuiStallWatch::longest() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(m_longestNs.load()));
}

std::chrono::milliseconds GuiStallWatch::longestBlocked() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(m_longestBlockedNs.load()));
}

void GuiStallWatch::watch()
{
    QObject *receiver = m_receiver.get();
    while (!m_stop) {
        // No new ping is posted until the last is answered, so a long stall is measured once, from
        // its first ping, instead of filling the event queue.
        if (!m_pending) {
            m_pending = true;
            const auto posted = std::chrono::steady_clock::now();
            const Times before = times();
            QMetaObject::invokeMethod(
                receiver, [this, posted, before] { answered(posted, before); }, Qt::QueuedConnection);
        }
        std::this_thread::sleep_for(m_pending ? std::chrono::milliseconds(1) : kPingInterval);
    }
}

void GuiStallWatch::answered(std::chrono::steady_clock::time_point posted, Times before)
{
    const std::int64_t waited =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - posted).count();
    const Times after = times();
    const std::int64_t queued = std::max<std::int64_t>(0, after.queued - before.queued);
    const std::int64_t running = std::max<std::int64_t>(0, after.running - before.running);
    // For example, 80 ms waited with 20 ms queued and 45 ms running gives a stall of 60 ms, of
    // which 15 ms blocked. The clamps keep the figures from going negative when the separately
    // read clocks disagree.
    const std::int64_t stall = std::max<std::int64_t>(0, waited - queued);
    const std::int64_t blocked = std::max<std::int64_t>(0, stall - running);
    if (stall > m_longestNs)
        m_longestNs = stall;
    if (blocked > m_longestBlockedNs)
        m_longestBlockedNs = blocked;
    m_pending = false;
}
