// Undo and purge of clean records: the journal's and the messages' undo and
// "empty these from the Trash" actions. The file work is the deletion
// engine's (its queue, checks and administrator retry); this file keeps the
// stored record in step with what is still in the Trash.
#include "foundation/CleanHistory.h"

#include "foundation/DeletionEngine.h"

#include <QHash>
#include <QMutex>
#include <QPromise>
#include <QRecursiveMutex>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

// The stored record with `id`, by position; -1 when there is none.
qsizetype indexOf(const QList<CleanRecord> &records, const QUuid &id)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i).id == id)
            return i;
    }
    return -1;
}

bool actsOn(const std::optional<CleanRecord> &record)
{
    return record && record->undo && !record->undo->isEmpty() && !record->undone.value_or(false);
}

// The pairs a run left in the Trash: neither done nor found gone.
QList<UndoPair> stillPending(const QList<UndoPair> &pairs, const RemoveResult &result)
{
    QSet<QString> settled(result.missing.cbegin(), result.missing.cend());
    for (const UndoPair &pair : result.trashed)
        settled.insert(pair.trashed);
    QList<UndoPair> pending;
    for (const UndoPair &pair : pairs) {
        if (!settled.contains(pair.trashed))
            pending.append(pair);
    }
    return pending;
}

// Writes the record's new state; the history may have changed meanwhile, so
// the record is looked up again.
void update(const QUuid &id, const std::function<void(CleanRecord &)> &change)
{
    CleanHistory::modify([&](QList<CleanRecord> &records) {
        const qsizetype index = indexOf(records, id);
        if (index >= 0)
            change(records[index]);
    });
}

// The undos still running, by record: a second Undo of the same record (a
// second click while the files are being copied back) waits for the first
// instead of queueing a run of the same pairs, which would find them all gone
// from the Trash and report that nothing could be put back.
// Recursive: a continuation that runs at once, on the thread that asks,
// takes it again.
QRecursiveMutex &restoresLock()
{
    static QRecursiveMutex lock;
    return lock;
}

QHash<QUuid, QFuture<CleanHistory::RestoreOutcome>> &restoresRunning()
{
    static QHash<QUuid, QFuture<CleanHistory::RestoreOutcome>> running;
    return running;
}

// The purges still running, by record, each with the later presses of the
// same purge waiting for it: a second "Delete from Trash" of the record while
// the first still runs answers what that purge did, instead of a run that
// finds everything gone and reclaims nothing. (Each press gets a future of
// its own: a future takes one continuation.)
QMutex &purgesLock()
{
    static QMutex lock;
    return lock;
}

using PurgeWaiters = QList<std::shared_ptr<QPromise<CleanHistory::PurgeOutcome>>>;

QHash<QUuid, PurgeWaiters> &purgesRunning()
{
    static QHash<QUuid, PurgeWaiters> running;
    return running;
}

} // namespace

QFuture<CleanHistory::RestoreOutcome> CleanHistory::restore(const QUuid &recordID)
{
    QMutexLocker lock(&restoresLock());
    if (const auto running = restoresRunning().constFind(recordID); running != restoresRunning().cend())
        return *running;
    const std::optional<CleanRecord> record = find(recordID);
    if (!actsOn(record))
        return QtFuture::makeReadyFuture(RestoreOutcome{});
    const QList<UndoPair> pairs = *record->undo;
    QFuture<RestoreOutcome> undo =
        DeletionEngine::restore(pairs).result().then(&shared(), [recordID, pairs](const RemoveResult &result) {
            {
                QMutexLocker running(&restoresLock());
                restoresRunning().remove(recordID);
            }
            emit shared().undoRunningChanged(recordID, false);
            const QList<UndoPair> pending = stillPending(pairs, result);
            // Nothing came back when every item had already left the Trash: the
            // record is not undone, it stays what it is, a clean-up whose Trash
            // was emptied since.
            const bool nothingBack = result.trashed.isEmpty() && pending.isEmpty();
            update(recordID, [&pending, nothingBack, &result](CleanRecord &r) {
                if (nothingBack)
                    return;
                if (pending.isEmpty()) {
                    r.undo = std::nullopt;
                    r.undone = true;
                } else {
                    r.undo = pending;
                    r.restoredBytes = r.restoredBytes.value_or(0) + result.freed;
                }
            });
            RestoreOutcome outcome;
            outcome.restored = int(result.trashed.size());
            outcome.pending = int(pending.size());
            outcome.gone = int(result.missing.size());
            outcome.occupied = result.occupied;
            for (const RemoveResult::PathReason &failure : result.failed) {
                const auto pair = std::find_if(pairs.cbegin(), pairs.cend(),
                                               [&failure](const UndoPair &p) { return p.trashed == failure.first; });
                const QString original = pair == pairs.cend() ? failure.first : pair->original;
                if (result.occupied.contains(original))
                    continue;
                outcome.firstFailure = {original.mid(original.lastIndexOf(QLatin1Char('/')) + 1), failure.second};
                break;
            }
            emit shared().trashedItemsRestored(recordID, pending.isEmpty(), result.trashed);
            return outcome;
        });
    if (undo.isFinished())
        return undo;
    restoresRunning().insert(recordID, undo);
    lock.unlock();
    emit shared().undoRunningChanged(recordID, true);
    return undo;
}

bool CleanHistory::undoRunning(const QUuid &recordID)
{
    QMutexLocker lock(&restoresLock());
    return restoresRunning().contains(recordID);
}

QFuture<CleanHistory::PurgeOutcome> CleanHistory::purge(const QUuid &recordID)
{
    QMutexLocker lock(&purgesLock());
    if (const auto running = purgesRunning().find(recordID); running != purgesRunning().end()) {
        const auto waiter = std::make_shared<QPromise<PurgeOutcome>>();
        waiter->start();
        running->append(waiter);
        return waiter->future();
    }
    const std::optional<CleanRecord> record = find(recordID);
    if (!actsOn(record)) {
        PurgeOutcome nothing;
        nothing.earlier = record && !record->undone.value_or(false) ? record->purgedBytes.value_or(0) : 0;
        return QtFuture::makeReadyFuture(nothing);
    }
    purgesRunning().insert(recordID, {});
    lock.unlock();
    const QList<UndoPair> pairs = *record->undo;
    return DeletionEngine::purge(pairs).result().then(&shared(), [recordID, pairs](const RemoveResult &result) {
        PurgeWaiters waiters;
        {
            QMutexLocker running(&purgesLock());
            waiters = purgesRunning().take(recordID);
        }
        const QList<UndoPair> pending = stillPending(pairs, result);
        update(recordID, [&](CleanRecord &r) {
            r.undo = pending.isEmpty() ? std::nullopt : std::optional<QList<UndoPair>>(pending);
            r.purgedBytes = r.purgedBytes.value_or(0) + result.freed;
        });
        emit shared().trashedItemsPurged(recordID, pending.isEmpty());
        PurgeOutcome outcome;
        outcome.freed = result.freed;
        outcome.gone = int(result.missing.size());
        outcome.removed = int(result.removed.size()) - outcome.gone;
        outcome.pending = int(pending.size());
        for (const auto &waiter : std::as_const(waiters)) {
            waiter->addResult(outcome);
            waiter->finish();
        }
        return outcome;
    });
}

QFuture<qint64> CleanHistory::purgeTrashed(const QUuid &recordID)
{
    return purge(recordID).then(QtFuture::Launch::Sync, [](const PurgeOutcome &outcome) { return outcome.freed; });
}
