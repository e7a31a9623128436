#include "foundation/DirectoryIOBudget.h"

#include "foundation/Defaults.h"
#include "foundation/Task.h"

#include <algorithm>

DirectoryIOBudget &DirectoryIOBudget::shared()
{
    static DirectoryIOBudget budget;
    return budget;
}

int DirectoryIOBudget::limitLocked() const
{
    if (m_hot)
        return 1;
    if (m_level != PowerLevel::normal)
        return 2;
    const qint64 wanted = Defaults::shared().intOr(QStringLiteral("scanIOConcurrency"), 0);
    return (wanted == 2 || wanted == 4 || wanted == 6) ? int(wanted) : 4;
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
        m_condition.wait(&m_mutex, 50);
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
    m_peak = m_running;
}
