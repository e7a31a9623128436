/*
 * Claims each path under a mutex by putting a shared future into one table, then measures with the
 * mutex released. The caller that inserts a path owes its result, while a caller that finds an
 * entry waits on that future. Claims come from measureAll(), which measures a whole list, and from
 * prefetch(), which hands one path to a pool. These methods don't remove entries, so whatever a
 * walk yielded also answers later requests.
 */
#include "cleaning/ScanMeasurements.h"

#include "foundation/Clock.h"
#include "foundation/Task.h"

#include <QList>
#include <QThreadPool>
#include <utility>
#include <vector>

ScanMeasurements::ScanMeasurements() = default;

ScanMeasurements::~ScanMeasurements()
{
    if (m_pool)
        m_pool->waitForDone();
}

QHash<QString, FS::Measurement> ScanMeasurements::measureAll(const QStringList &paths, int width)
{
    QStringList mine;
    std::vector<std::promise<std::optional<FS::Measurement>>> promises;
    QList<std::pair<QString, Result>> others;
    const QDateTime start = Clock::shared().now();
    {
        QMutexLocker lock(&m_lock);
        // With paths {A, A} the first A is claimed here and the second finds that claim, so it
        // lands in `others`. Its future is ready when read, because this call fulfils its own
        // promises first.
        for (const QString &path : paths) {
            if (const auto it = m_results.constFind(path); it != m_results.constEnd()) {
                others.append({path, *it});
                continue;
            }
            promises.emplace_back();
            m_results.insert(path, promises.back().get_future().share());
            m_started.insert(path, start);
            mine << path;
        }
    }

    QHash<QString, FS::Measurement> measured = FS::measureAll(mine, width);
    for (qsizetype i = 0; i < mine.size(); ++i) {
        const auto it = measured.constFind(mine.at(i));
        // A path without a measurement still fulfils its promise, with nullopt: a promise
        // destroyed unfulfilled would make get() throw in each waiting unit.
        promises[size_t(i)].set_value(it == measured.constEnd() ? std::nullopt : std::optional<FS::Measurement>(*it));
    }
    for (const auto &[path, result] : others)
        if (const std::optional<FS::Measurement> &m = result.get())
            measured.insert(path, *m);
    return measured;
}

void ScanMeasurements::prefetch(const QString &path)
{
    auto promise = std::make_shared<std::promise<std::optional<FS::Measurement>>>();
    {
        QMutexLocker lock(&m_lock);
        if (m_results.contains(path))
            return;
        m_results.insert(path, promise->get_future().share());
        m_started.insert(path, Clock::shared().now());
        if (!m_pool) {
            m_pool = std::make_unique<QThreadPool>();
            m_pool->setMaxThreadCount(kPrefetchWidth);
        }
    }
    // FS::allocatedSize never fails: a cancelled or unreadable walk says so in its result.
    m_pool->start(Task::inherit(Task::current(), [promise, path] { promise->set_value(FS::allocatedSize(path)); }));
}

std::optional<QDateTime> ScanMeasurements::startedAt(const QString &path) const
{
    QMutexLocker lock(&m_lock);
    const auto it = m_started.constFind(path);
    return it != m_started.constEnd() ? std::optional<QDateTime>(*it) : std::nullopt;
}
