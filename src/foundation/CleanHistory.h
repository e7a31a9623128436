#pragma once

#include "foundation/CleanRecord.h"
#include "foundation/CleanRecords.h"
#include "foundation/DataStore.h"
#include "foundation/Toast.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

// The stored list of clean records, newest first, at most 200, kept as one
// JSON array in its own data file ("CleanHistory.json", a DataStore). Static
// operations callable from any thread; the one instance exists only to
// announce changes.
//
// A file that cannot be read loads as an empty list and is set aside
// (StoreAside), so a damaged history is never lost to an empty one. Histories
// of earlier versions lay under the defaults key "cleanHistory"; the first
// start moves them here (StoreMigration).
class CleanHistory : public QObject
{
    Q_OBJECT
public:
    static constexpr int capacity = 200;
    static const QString key; // "cleanHistory", the defaults key of earlier versions

    // The data file; its bytes read as a history.
    static DataStore &store();
    static bool readable(const QByteArray &bytes);

    static CleanHistory &shared();

    static QList<CleanRecord> load();
    // The stored record with `id`, if the history still holds it.
    static std::optional<CleanRecord> find(const QUuid &id);
    // Replaces the stored list (already ordered and trimmed), then announces.
    static void save(const QList<CleanRecord> &records);
    // Loads the list, lets `change` edit it and saves it, then announces; one
    // writer at a time, so no other write is lost in between. `change` must
    // not write the history itself.
    static void modify(const std::function<void(QList<CleanRecord> &)> &change);
    // Deletes the stored list, waiting for a write in progress; announces
    // nothing (the journal's clear-all does).
    static void removeStored();
    // Puts a new record first, keeps the newest 200, saves, announces
    // recordAppended (the mascot's meal listens) and sends the "clean_done"
    // usage event.
    static void append(const CleanRecord &record);

    // Ids of records that can still be undone from the Trash: one of their
    // first 20 pairs is an entry the deletion engine would still put back
    // (inside the Trash, and still the very entry moved there, not another
    // that took its name). Reads the file system: not for the GUI thread.
    static QSet<QUuid> recordIDsInTrash();
    // Estimate of the bytes those records still have in the Trash, counting
    // the same pairs.
    static qint64 pendingTrashBytes();

    // Undo of a clean-up: puts the record's trashed items back where they
    // were, never over something that is there now, through the deletion
    // engine (its turn, checks and administrator retry). Items that could not
    // be moved stay in the record as pending pairs, so the next undo retries
    // them. The answer and the record's update arrive on the main thread.
    struct RestoreOutcome
    {
        int restored = 0;
        int pending = 0;
        int gone = 0;         // no longer in the Trash (emptied, or taken out): they cannot come back
        QStringList occupied; // original places already taken
        // The first item left in the Trash for another reason than a taken
        // place: its original name and why it did not come back.
        std::optional<std::pair<QString, QString>> firstFailure;
    };
    static QFuture<RestoreOutcome> restore(const QUuid &recordID);
    // An undo of the record is running (from wherever it was asked);
    // undoRunningChanged tells when that changes.
    static bool undoRunning(const QUuid &recordID);
    // Deletes the record's items from the Trash for good, through the deletion
    // engine, announces trashedItemsPurged and answers what it did. Items
    // no longer in the Trash are left alone. A second purge of a record while
    // its first still runs is that one; a record with nothing left to delete
    // answers, untouched, what earlier purges of it reclaimed.
    struct PurgeOutcome
    {
        qint64 freed = 0;
        int removed = 0;    // deleted from the Trash now
        int pending = 0;    // still in the Trash: they could not be deleted
        int gone = 0;       // no longer in the Trash
        qint64 earlier = 0; // nothing left to delete: what earlier purges of the record reclaimed
    };
    static QFuture<PurgeOutcome> purge(const QUuid &recordID);
    // The same, answering the bytes freed.
    static QFuture<qint64> purgeTrashed(const QUuid &recordID);

    // The same two with the message the user sees about them. Undo names what
    // came back, what stays pending (the message then offers undo again),
    // original places already taken and what is no longer in the Trash; purge names the space reclaimed and
    // what could not be removed.
    static QFuture<Toast> undoClean(const QUuid &recordID);
    static QFuture<Toast> purgeTrashedItems(const QUuid &recordID);

    // Makes this store the destination of every record `records` writes
    // (connected directly, so the record is stored before the writer goes
    // on); once per source, however often it is called.
    static void attachTo(CleanRecords &records);
    static void detachFrom(CleanRecords &records);

    // Posts historyChanged synchronously on the calling thread. The journal
    // notes announce their writes with it too.
    static void announceChange();

    // Test support: forget the decoded copy and count decodes.
    static void resetMemo();
    static int decodeCount();

signals:
    void historyChanged();
    // A new record was put first; emitted on the thread that appended it.
    void recordAppended(const CleanRecord &record);
    // A purge of the record's Trash items ran, from whichever place the user
    // asked it (the journal, a message, the free-up plan); `complete` when
    // nothing of the record is left in the Trash. Emitted on the main thread
    // after the record was updated.
    void trashedItemsPurged(const QUuid &recordID, bool complete);
    // An undo of the record ran, from whichever place the user asked it
    // (a page's Restore, the journal, a message); `complete` when nothing of
    // the record is left in the Trash; `restored`, the items this undo put
    // back. Pages that show the record's result follow it. Emitted on the
    // main thread after the record was updated.
    void trashedItemsRestored(const QUuid &recordID, bool complete, const QList<UndoPair> &restored);
    // An undo of the record started or ended; emitted on the thread that
    // started it, and on the main thread when it ends, before the record is
    // updated.
    void undoRunningChanged(const QUuid &recordID, bool running);

private:
    CleanHistory() = default;
    // The receiving end of attachTo (a member, so the connection is unique
    // and can be undone).
    void storeWritten(const CleanRecord &record) { append(record); }
};
