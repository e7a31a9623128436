/*
 * Keeps the clean records as one JSON array and works out which of them still have items in the
 * Trash. Writers change the list under the write lock and announce historyChanged after releasing
 * it; append builds on modify and adds its own signal and a usage event. Readers fetch the stored
 * bytes and decode them only when they differ from the remembered copy. The Trash queries probe a
 * sample of each record's undo pairs, so their byte totals are estimates for long records.
 */
#include "foundation/CleanHistory.h"

#include "foundation/DeletionEngine.h"
#include "foundation/JournalNotes.h"
#include "foundation/Telemetry.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <algorithm>
#include <optional>

const QString CleanHistory::key = QStringLiteral("cleanHistory");

namespace {

// Bounds the Trash checks per record, however many items it holds.
constexpr int kSampledPairs = 20;

// `records` is valid just for exactly these bytes; load compares `data` with the store before
// using it.
struct Memo
{
    QByteArray data;
    QList<CleanRecord> records;
};

// Guards the decoded copy only; never held across store access or signals.
QMutex &memoLock()
{
    static QMutex lock;
    return lock;
}

// Serialises the writers' load-modify-save (and the removal of the store), so
// that an append and an undo saved meanwhile never overwrite each other. Taken
// before the memo lock, never while announcing.
QMutex &writeLock()
{
    static QMutex lock;
    return lock;
}

std::optional<Memo> &memo()
{
    static std::optional<Memo> m;
    return m;
}

// Counts decoding attempts, failed ones included, until resetMemo sets it back to zero.
QAtomicInt &decodes()
{
    static QAtomicInt n;
    return n;
}

// All or nothing: one element that is not an object, or that CleanRecord refuses, rejects the
// whole array. An empty array gives an empty list, which is distinct from nullopt.
std::optional<QList<CleanRecord>> decode(const QByteArray &data)
{
    decodes().fetchAndAddRelaxed(1);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<CleanRecord> records;
    const QJsonArray array = doc.array();
    records.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            return std::nullopt;
        std::optional<CleanRecord> record = CleanRecord::fromJson(element.toObject());
        if (!record)
            return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
}

QByteArray encode(const QList<CleanRecord> &records)
{
    QJsonArray array;
    for (const CleanRecord &record : records)
        array.append(record.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Writes the list without announcing it.
void storeRecords(const QList<CleanRecord> &records)
{
    const QByteArray data = encode(records);
    // Saved before the memo lock is taken. Should the stored bytes turn out different, load sees
    // the mismatch and does not use this copy.
    CleanHistory::store().save(data);
    QMutexLocker lock(&memoLock());
    memo() = Memo{data, records};
}

// The pairs the deletion engine would still act on in the Trash, among the
// first 20: stops at the first one unless `alive` asks for the count.
class TrashProbe
{
public:
    // Without `alive` it returns at the first hit; with it the whole sample is checked and the
    // number of hits written there.
    bool anyAlive(const QList<UndoPair> &pairs, int *alive = nullptr)
    {
        const int sample = std::min<int>(kSampledPairs, pairs.size());
        int count = 0;
        for (int i = 0; i < sample; ++i) {
            if (DeletionEngine::acceptsTrashed(pairs.at(i), m_roots, m_cache)) {
                ++count;
                if (!alive)
                    return true;
            }
        }
        if (alive)
            *alive = count;
        return count > 0;
    }

private:
    // Folders and cache live as long as the probe, so the callers use one probe for their whole
    // pass over the records.
    const UserTrash::Folders m_roots;
    FS::CanonicalCache m_cache;
};

bool isCandidate(const CleanRecord &r)
{
    // Callers dereference `undo` only after this test, and the non-empty list keeps the divisor in
    // pendingTrashBytes above zero.
    return r.undo && !r.undo->isEmpty() && r.undone != true;
}

} // namespace

CleanHistory &CleanHistory::shared()
{
    // Never deleted, so the pointer captured by the announcer below stays valid. The first call
    // may come from a worker, hence the move to the application's thread.
    static CleanHistory *instance = [] {
        auto *h = new CleanHistory;
        if (QCoreApplication *app = QCoreApplication::instance())
            h->moveToThread(app->thread());
        // Notes written by any feature announce like clean records do.
        Journal::setChangeAnnouncer([h] { emit h->historyChanged(); });
        return h;
    }();
    return *instance;
}

DataStore &CleanHistory::store()
{
    static DataStore *file = new DataStore(QStringLiteral("CleanHistory.json"), &CleanHistory::readable);
    return *file;
}

bool CleanHistory::readable(const QByteArray &bytes)
{
    std::optional<QList<CleanRecord>> records = decode(bytes);
    if (!records)
        return false;
    // The bytes just read are the ones the first load would decode again.
    QMutexLocker lock(&memoLock());
    memo() = Memo{bytes, std::move(*records)};
    return true;
}

QList<CleanRecord> CleanHistory::load()
{
    // Fetched before the memo lock is taken: the store was given readable, which takes that same
    // non-recursive lock.
    const std::optional<QByteArray> data = store().bytes();
    if (!data)
        return {};
    QMutexLocker lock(&memoLock());
    // Comparing the full bytes notices a change however it reached the store.
    if (memo() && memo()->data == *data)
        return memo()->records;
    std::optional<QList<CleanRecord>> records = decode(*data);
    // Undecodable bytes read as an empty history and leave the remembered copy as it was.
    if (!records)
        return {};
    memo() = Memo{*data, *records};
    return *records;
}

std::optional<CleanRecord> CleanHistory::find(const QUuid &id)
{
    for (const CleanRecord &record : load())
        if (record.id == id)
            return record;
    return std::nullopt;
}

void CleanHistory::save(const QList<CleanRecord> &records)
{
    {
        // The inner scope frees the lock before the announcement, so a directly connected slot may
        // save again without a deadlock.
        QMutexLocker lock(&writeLock());
        storeRecords(records);
    }
    announceChange();
}

void CleanHistory::modify(const std::function<void(QList<CleanRecord> &)> &change)
{
    {
        QMutexLocker lock(&writeLock());
        QList<CleanRecord> records = load();
        // Runs with the write lock held: `change` must not call save, modify, append or
        // removeStored. load is allowed, as it takes only the memo lock.
        change(records);
        storeRecords(records);
    }
    announceChange();
}

void CleanHistory::removeStored()
{
    // Announces nothing. The remembered copy may stay, because load asks the store first and
    // returns an empty list when it has no bytes.
    QMutexLocker lock(&writeLock());
    store().remove();
}

void CleanHistory::append(const CleanRecord &record)
{
    modify([&record](QList<CleanRecord> &records) {
        // New records go to the front, so cutting the list to `capacity` drops those at the far
        // end, the earliest appended.
        records.prepend(record);
        if (records.size() > capacity)
            records.resize(capacity);
    });
    // Comes after the historyChanged sent by modify, when the record is already in the stored
    // list.
    emit shared().recordAppended(record);

    // The shift gives whole mebibytes, rounded down: 5767168 bytes become 5 and anything under
    // 1048576 becomes 0. Negative sizes are raised to 0 first.
    Telemetry::trackOnMain(QStringLiteral("clean_done"),
                           {{QStringLiteral("mb"), QString::number(std::max<qint64>(record.bytes, 0) >> 20)},
                            {QStringLiteral("n"), QString::number(record.count)}});
}

QSet<QUuid> CleanHistory::recordIDsInTrash()
{
    QSet<QUuid> ids;
    TrashProbe probe;
    for (const CleanRecord &r : load()) {
        // The cheap test on the record comes first, so finished records cause no Trash checks.
        if (isCandidate(r) && probe.anyAlive(*r.undo))
            ids.insert(r.id);
    }
    return ids;
}

qint64 CleanHistory::pendingTrashBytes()
{
    qint64 total = 0;
    TrashProbe probe;
    for (const CleanRecord &r : load()) {
        if (!isCandidate(r))
            continue;
        int alive = 0;
        probe.anyAlive(*r.undo, &alive);
        if (alive == 0)
            continue;
        const qint64 sample = std::min<qint64>(kSampledPairs, r.undo->size());
        // Falls back to the record's total when no separate Trash size was noted.
        const qint64 base = r.trashedBytes.value_or(r.bytes);
        // What was purged or restored since no longer counts; if the two together exceed the base,
        // the result is held at 0.
        const qint64 net = std::max<qint64>(base - r.purgedBytes.value_or(0) - r.restoredBytes.value_or(0), 0);
        // Scales by the share found alive: with 50 pairs, 20 are sampled, and 15 alive of a net
        // 400 MB count as 300 MB. Multiplying first keeps the integer division from rounding the
        // share down to 0.
        total += net * alive / sample;
    }
    return total;
}

void CleanHistory::attachTo(CleanRecords &records)
{
    // Direct delivery runs storeWritten on the emitting thread before the emit returns. The unique
    // flag makes a second attach harmless, where a duplicate connection would handle each record
    // twice.
    connect(&records, &CleanRecords::recordWritten, &shared(), &CleanHistory::storeWritten,
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

void CleanHistory::detachFrom(CleanRecords &records)
{
    // Names the same signal and slot as attachTo, which is how the connection is found.
    disconnect(&records, &CleanRecords::recordWritten, &shared(), &CleanHistory::storeWritten);
}

void CleanHistory::announceChange()
{
    emit shared().historyChanged();
}

void CleanHistory::resetMemo()
{
    // Clears the copy so that the next load has to decode, and restarts the count with it.
    QMutexLocker lock(&memoLock());
    memo().reset();
    decodes().storeRelaxed(0);
}

int CleanHistory::decodeCount()
{
    return decodes().loadRelaxed();
}

#include "moc_CleanHistory.cpp"
