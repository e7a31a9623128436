/*
 * Counts running directory walks under one mutex and makes further ones wait on a condition until
 * the count is below the limit. That limit is worked out afresh from the heat flag, power level
 * and setting on each request, so lowering it stops no running walk: with six running and a new
 * limit of 2, the next starts once only one is left.
 */
#include "foundation/DirectoryIOBudget.h"

#include "foundation/CoreSettings.h"
#include "foundation/Task.h"

#include <algorithm>

namespace {

int wantedWalks(int stored)
{
    return (stored == 2 || stored == 4 || stored == 6) ? stored : 4;
}

} // namespace

DirectoryIOBudget &DirectoryIOBudget::shared()
{
    static DirectoryIOBudget budget;
    return budget;
}

DirectoryIOBudget::DirectoryIOBudget()
    : m_wanted(wantedWalks(CoreSettings::scanIOConcurrency.get()))
    , m_cancelWake([this] {
        // Taking the mutex first keeps this wake-up from falling between a waiter's check and its
        // wait, where it would be lost.
        QMutexLocker lock(&m_mutex);
        m_condition.wakeAll();
    })
{
    // Called on the thread that writes the setting, so the new value holds
    // before the write returns.
    m_follow = CoreSettings::scanIOConcurrency.onChanged(
        &Defaults::shared(), [this] { settingChanged(); }, Qt::DirectConnection);
}

DirectoryIOBudget::~DirectoryIOBudget()
{
    // The connection's context is Defaults::shared(), not this object, so without this the handler
    // could still run on a destroyed budget.
    QObject::disconnect(m_follow);
}

void DirectoryIOBudget::settingChanged()
{
    const int wanted = wantedWalks(CoreSettings::scanIOConcurrency.get());
    QMutexLocker lock(&m_mutex);
    m_wanted = wanted;
    m_condition.wakeAll();
}

int DirectoryIOBudget::limitLocked() const
{
    if (m_hot)
        return 1;
    if (m_level != PowerLevel::normal)
        return 2;
    return m_wanted;
}

bool DirectoryIOBudget::acquire()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        if (m_running < limitLocked()) {
            if (Task::isCancelled())
                return false;
            ++m_running;
            m_peak = std::max(m_peak, m_running);
            return true;
        }
        if (Task::isCancelled())
            return false;
        m_condition.wait(&m_mutex);
    }
}

bool DirectoryIOBudget::tryAcquire()
{
    QMutexLocker lock(&m_mutex);
    if (m_running >= limitLocked())
        return false;
    ++m_running;
    m_peak = std::max(m_peak, m_running);
    return true;
}

void DirectoryIOBudget::release()
{
    QMutexLocker lock(&m_mutex);
    --m_running;
    // One slot came free, so one waiter is enough; it tests the limit again and goes back to sleep
    // if that has dropped.
    m_condition.wakeOne();
}

void DirectoryIOBudget::update(PowerLevel level, bool hot)
{
    QMutexLocker lock(&m_mutex);
    m_level = level;
    m_hot = hot;
    m_condition.wakeAll();
}

int DirectoryIOBudget::limit() const
{
    QMutexLocker lock(&m_mutex);
    return limitLocked();
}

bool DirectoryIOBudget::allowsWideWalks() const
{
    QMutexLocker lock(&m_mutex);
    return m_level == PowerLevel::normal && !m_hot;
}

int DirectoryIOBudget::running() const
{
    QMutexLocker lock(&m_mutex);
    return m_running;
}

int DirectoryIOBudget::peak() const
{
    QMutexLocker lock(&m_mutex);
    return m_peak;
}

PowerLevel DirectoryIOBudget::level() const
{
    QMutexLocker lock(&m_mutex);
    return m_level;
}

bool DirectoryIOBudget::hot() const
{
    QMutexLocker lock(&m_mutex);
    return m_hot;
}

void DirectoryIOBudget::resetPeak()
{
    QMutexLocker lock(&m_mutex);
    // Walks still running count towards the new peak: with 3 running it restarts at 3, not 0.
    m_peak = m_running;
}
