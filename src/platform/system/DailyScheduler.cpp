/*
 * Runs one stored block again and again on a single-shot timer, judging by the injected clock
 * whether a run is due. A timeout leads to check(), which either re-arms or starts the block, and
 * the block's completion leads to finish(), which sets the next due time and re-arms. No timer is
 * pending while a run is in progress, so the next wake-up depends on the completion being called.
 */
#include "platform/system/DailyScheduler.h"

#include <algorithm>

namespace platform {

namespace {
// The wake-up timer looks again at least this often, so that time passed
// while the machine slept is noticed soon after it wakes.
constexpr qint64 kLongestWaitMs = 15 * 60 * 1000;
} // namespace

DailyScheduler::DailyScheduler(const QString &identifier, qint64 intervalSeconds, qint64 toleranceSeconds, Now now,
                               QObject *parent)
    : QObject(parent)
    , m_identifier(identifier)
    , m_interval(intervalSeconds)
    , m_tolerance(toleranceSeconds)
    , m_now(std::move(now))
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_wake, &QTimer::timeout, this, &DailyScheduler::check);
}

DailyScheduler::~DailyScheduler()
{
    *m_alive = false;
}

void DailyScheduler::schedule(Block block)
{
    if (!m_valid || m_block)
        return;
    m_block = std::move(block);
    m_due = m_now().addSecs(settlingSeconds);
    arm();
}

void DailyScheduler::invalidate()
{
    m_valid = false;
    m_block = nullptr;
    m_due = QDateTime();
    m_wake.stop();
}

void DailyScheduler::check()
{
    if (!m_valid || !m_block || m_running)
        return;
    // Also becomes the run's start time, which finish() counts the interval from.
    const QDateTime now = m_now();
    if (now < m_due) {
        arm();
        return;
    }
    m_running = true;
    // A weak reference lets a late completion find out that the scheduler is gone before it
    // touches `this`.
    std::weak_ptr<bool> alive = m_alive;
    bool called = false;
    m_block([this, alive, now, called](Result result) mutable {
        const auto living = alive.lock();
        if (called || !living || !*living)
            return;
        called = true;
        finish(result, now);
    });
}

void DailyScheduler::finish(Result result, const QDateTime &began)
{
    m_running = false;
    if (!m_valid)
        return;
    // With a one-day interval, a run begun at 10:00 and finished at 10:40 is next due at 10:00
    // tomorrow; one deferred at 10:40 is due at 10:55.
    m_due = result == Result::finished ? began.addSecs(m_interval) : m_now().addSecs(settlingSeconds);
    arm();
}

void DailyScheduler::arm()
{
    if (!m_valid || !m_due.isValid())
        return;
    // An overdue run gives 0 and fires from the event loop. A longer wait is cut to 900000 ms,
    // which also fits an int, and check() arms again until the due time is reached.
    const qint64 left = std::max<qint64>(0, m_now().msecsTo(m_due));
    m_wake.start(int(std::min(left, kLongestWaitMs)));
}

} // namespace platform

#include "moc_DailyScheduler.cpp"
