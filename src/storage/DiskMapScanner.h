#pragma once

#include "foundation/FS.h"
#include "foundation/ScanCoverage.h"
#include "storage/DiskNode.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>

// The service behind the space map: lists one folder, measures every child
// (a folder's whole tree) at most six at a time, reports what it could not
// read, and keeps complete results so that a folder already seen shows at
// once. One process-wide instance; it never changes anything on disk.
//
// Cache keys are normalised paths without a trailing slash, so "/a/b/",
// "/a/./b" and "/a/b" are one folder for scan() and invalidate() alike.
class DiskMapScanner
{
public:
    struct Result
    {
        QList<DiskNode> nodes; // largest first; equal sizes in listing order
        ScanCoverage coverage; // the folder's and its children's unread places
        bool missing = false;  // the folder does not exist

        bool operator==(const Result &other) const = default;
    };

    // Measures the given paths at a width (FS::measureAll; tests put their own).
    using Measurer = std::function<QHash<QString, FS::Measurement>(const QStringList &, int)>;

    explicit DiskMapScanner(Measurer measure = FS::measureAll);

    static DiskMapScanner &shared();

    // The map of `folder`: the cached result unless `refresh`, else a new
    // listing and measurement. Runs on a background thread under a child of
    // the caller's task; cancelling that task stops the measuring, and the
    // result comes back marked cancelled.
    QFuture<Result> scan(const QString &folder, bool refresh);
    // The same on the calling thread (a background one).
    Result scanNow(const QString &folder, bool refresh);

    // Drops the cached results that a change at `path` makes stale: its own,
    // every folder above it and "/". A scan of one of them that is measuring
    // meanwhile does not store its result.
    void invalidate(const QString &path);

    // True when a result of `folder` is cached.
    bool isCached(const QString &folder) const;

    static QString key(const QString &folder);

private:
    Result measure(const QString &folder);
    // Under the mutex: forgets the result of the key `k`, or of every folder
    // above it and "/", so that a scan measuring one of them meanwhile does
    // not store its result.
    void drop(const QString &k);
    void dropAbove(QString k);

    Measurer m_measure;
    mutable QMutex m_mutex;
    QHash<QString, Result> m_cache;
    // Bumped by every invalidation of a key, so a scan that started before it
    // knows its totals may be stale.
    QHash<QString, quint64> m_epochs;
};
