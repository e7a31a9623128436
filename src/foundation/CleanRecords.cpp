/*
 * Turns the result of a removal run into a journal record and broadcasts it through one
 * process-wide object. A run whose removed paths were all missing already yields neither record
 * nor signal.
 */
#include "foundation/CleanRecords.h"

#include "foundation/Clock.h"
#include "foundation/RemoveResult.h"

#include <QCoreApplication>
#include <QSet>

CleanRecords &CleanRecords::shared()
{
    static CleanRecords *instance = [] {
        auto *records = new CleanRecords;
        // The first call may come from a worker thread, so the object is moved to the
        // application's thread; without an application it stays where it was made.
        if (QCoreApplication *app = QCoreApplication::instance())
            records->moveToThread(app->thread());
        return records;
    }();
    return *instance;
}

std::optional<QUuid> CleanRecords::write(const RemoveResult &result, const QString &title)
{
    const QSet<QString> missing(result.missing.cbegin(), result.missing.cend());
    QStringList counted;
    for (const QString &path : result.removed) {
        if (!missing.contains(path))
            counted.append(path);
    }
    if (counted.isEmpty())
        return std::nullopt;

    CleanRecord r;
    r.date = Clock::shared().now();
    r.title = title;
    r.bytes = result.freed;
    r.count = counted.size();
    if (!result.trashed.isEmpty())
        r.undo = result.trashed;
    r.trashedBytes = result.trashedBytes;
    r.schema = CleanRecord::currentSchema;
    if (!result.skipped.isEmpty())
        r.skipped = result.skipped.size();
    // The failed list is taken to include the skipped items: 5 failed with 2 skipped records 3,
    // while 2 and 2 leaves the field unset.
    const qint64 failed = qint64(result.failed.size()) - qint64(result.skipped.size());
    if (failed >= 1)
        r.failed = failed;

    emit recordWritten(r, counted);
    return r.id;
}

#include "moc_CleanRecords.cpp"
