#pragma once

#include "foundation/FS.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <future>
#include <memory>
#include <optional>

class QThreadPool;

// The measurements of one junk scan, shared by its concurrent units. Some
// locations belong to two units (Xcode's cache folder is also a child of
// Caches, a leftover's cache folder is also a user cache): the first unit to
// ask walks it, a later one takes that result instead of walking it again.
//
// A unit that finds its locations one by one over a long search can start
// measuring each as soon as it is found (prefetch), so that measuring runs
// beside the search instead of after it.
class ScanMeasurements
{
public:
    ScanMeasurements();
    // Waits for the measurements still running in the background.
    ~ScanMeasurements();
    ScanMeasurements(const ScanMeasurements &) = delete;
    ScanMeasurements &operator=(const ScanMeasurements &) = delete;

    // As FS::measureAll. Paths no unit has asked for yet are measured here;
    // the others come from the unit that asked first. A unit measures its own
    // share before it waits for another's, so units never wait in a circle.
    QHash<QString, FS::Measurement> measureAll(const QStringList &paths, int width);

    // Starts measuring `path` in the background unless it already is, under
    // the calling task's cancellation; at most kPrefetchWidth run at once
    // (each also waits for its slot of the I/O budget). A later measureAll
    // takes the result.
    void prefetch(const QString &path);
    static constexpr int kPrefetchWidth = 6;

    // When the measurement of `path` began, by Clock::shared(): the time an
    // item found through it was seen, so that a folder deleted for good must
    // hold nothing written since, also when a later unit took an earlier
    // unit's result. None for a path no unit has asked for.
    std::optional<QDateTime> startedAt(const QString &path) const;
    // The time an item at `path` was seen: its measurement's start through
    // `measurements` when it has one, else `asked` (taken before measuring).
    static QDateTime seenFrom(const ScanMeasurements *measurements, const QString &path, const QDateTime &asked)
    {
        const std::optional<QDateTime> started = measurements ? measurements->startedAt(path) : std::nullopt;
        return started && *started < asked ? *started : asked;
    }

private:
    using Result = std::shared_future<std::optional<FS::Measurement>>;
    mutable QMutex m_lock;
    QHash<QString, Result> m_results;
    QHash<QString, QDateTime> m_started;
    std::unique_ptr<QThreadPool> m_pool; // created on the first prefetch
};
