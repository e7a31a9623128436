/*
 * Keeps the stored record of tasted flavours and updates it as a read-modify-write under one lock.
 * A clean-up is turned into flavours, the collection is loaded, the tastes are counted and the
 * result is saved before the mascot's memory is touched. New flavours wait in a queue until
 * takePending hands them out. The lock is recursive because recordTastes and takePending hold it
 * while they call load and save, which take it again.
 */
#include "mascot/PemmoDex.h"

#include "foundation/CleanHistory.h"
#include "foundation/CleanRecord.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoMemory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// Dates are stored as seconds from this moment: midnight UTC on 2 January 2001 becomes 86400.
// Changing it would shift the dates already stored.
const QDateTime &referenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return reference;
}

} // namespace

QByteArray PemmoDex::toJson() const
{
    QJsonObject list;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        list.insert(it.key(),
                    QJsonObject{{"first", double(referenceDate().msecsTo(it->first)) / 1000.0}, {"times", it->times}});
    }
    const QJsonObject o{
        {"entries", list},
        {"pending", QJsonArray::fromStringList(pending)},
        {"backfilled", backfilled},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Reading is all or nothing: a missing field or a wrong type anywhere rejects the whole document,
// so load never goes on with half a collection.
std::optional<PemmoDex> PemmoDex::fromJson(const QByteArray &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue list = o.value(QLatin1String("entries"));
    const QJsonValue pending = o.value(QLatin1String("pending"));
    const QJsonValue backfilled = o.value(QLatin1String("backfilled"));
    if (!list.isObject() || !pending.isArray() || !backfilled.isBool())
        return std::nullopt;
    PemmoDex dex;
    const QJsonObject entries = list.toObject();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        // An entry that is not an object reads as an empty one and fails the type check below.
        const QJsonObject e = it.value().toObject();
        const QJsonValue first = e.value(QLatin1String("first"));
        const QJsonValue times = e.value(QLatin1String("times"));
        if (!first.isDouble() || !times.isDouble())
            return std::nullopt;
        // Rounding restores the whole millisecond that was divided into a fraction of a second;
        // plain truncation could lose one.
        dex.entries.insert(it.key(), {referenceDate().addMSecs(qint64(std::llround(first.toDouble() * 1000.0))),
                                      qint64(times.toDouble())});
    }
    for (const QJsonValue &v : pending.toArray()) {
        if (!v.isString())
            return std::nullopt;
        dex.pending.append(v.toString());
    }
    dex.backfilled = backfilled.toBool();
    return dex;
}

QList<PemmoFlavor> PemmoDex::taste(const QList<PemmoFlavor> &flavors, const QDateTime &date, bool queue)
{
    QList<PemmoFlavor> fresh;
    // Walking allCases instead of `flavors` gives the result and the queue a fixed order, and a
    // flavour listed twice in `flavors` still counts once.
    for (const PemmoFlavor &flavor : PemmoFlavor::allCases()) {
        if (!flavors.contains(flavor))
            continue;
        const QString raw = flavor.rawValue();
        auto found = entries.find(raw);
        if (found == entries.end()) {
            // The first date is set here and stays; later tastes raise just the count.
            entries.insert(raw, {date, 1});
            fresh.append(flavor);
            if (queue)
                pending.append(raw);
        } else {
            found->times += 1;
        }
    }
    return fresh;
}

std::recursive_mutex &PemmoDex::lock()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// The lock covers this write alone. A caller that changes a loaded collection must hold lock()
// from the load to the save, or another thread's change in between is lost.
void PemmoDex::save(const PemmoDex &dex)
{
    std::lock_guard guard(lock());
    Defaults::shared().setValue(QLatin1String(key), dex.toJson());
}

PemmoDex PemmoDex::load(const std::function<QList<CleanRecord>()> &history)
{
    std::lock_guard guard(lock());
    // Read in two forms: `stored` shows that something is there even when it cannot be read as
    // bytes or parsed.
    const QVariant stored = Defaults::shared().value(QLatin1String(key));
    const std::optional<QByteArray> data = Defaults::shared().dataValue(QLatin1String(key));
    std::optional<PemmoDex> dex = data ? fromJson(*data) : std::nullopt;
    // The usual way out, without calling `history`.
    if (dex && dex->backfilled)
        return *dex;
    if (!dex && stored.isValid()) {
        // Kept aside before the rebuilt collection replaces it.
        Defaults::shared().setValue(QLatin1String(asideKey), stored);
    }
    // A readable collection that is not yet backfilled keeps its entries and queue; the history is
    // counted on top.
    PemmoDex result = dex.value_or(PemmoDex{});
    const QList<CleanRecord> records = history ? history() : QList<CleanRecord>{};
    for (const CleanRecord &record : records) {
        // Clean-ups that were undone do not count as eaten.
        if (record.undone.value_or(false))
            continue;
        QStringList paths;
        for (const UndoPair &pair : record.undo.value_or(QList<UndoPair>{}))
            paths.append(pair.original);
        result.taste(PemmoFlavor::tastes(paths, record.title), record.date, false);
    }
    // Set even when there were no records, so the next load returns early.
    result.backfilled = true;
    save(result);
    return result;
}

QList<PemmoFlavor> PemmoDex::recordTastes(const QStringList &paths, const QString &title, const QDateTime &date,
                                          const std::function<QList<CleanRecord>()> &history)
{
    // Worked out before locking; a clean-up without flavours neither loads nor stores anything.
    const QList<PemmoFlavor> flavors = PemmoFlavor::tastes(paths, title);
    if (flavors.isEmpty())
        return {};
    std::lock_guard guard(lock());
    // If this load backfills, flavours found in the history are already known and do not count as
    // new below.
    PemmoDex dex = load(history);
    const QList<PemmoFlavor> fresh = dex.taste(flavors, date, true);
    save(dex);
    if (!fresh.isEmpty()) {
        PemmoMemory::update(
            [&](PemmoMemory &memory) {
                // Two new flavours add 6. The growth check follows so that it sees the raised
                // affinity.
                memory.affinity += 3 * fresh.size();
                memory.growthCheck();
            },
            Clock::shared().now());
    }
    return fresh;
}

QList<PemmoFlavor> PemmoDex::takePending()
{
    std::lock_guard guard(lock());
    PemmoDex dex = load([] { return CleanHistory::load(); });
    QList<PemmoFlavor> flavors;
    for (const QString &name : std::as_const(dex.pending)) {
        if (const std::optional<PemmoFlavor> flavor = PemmoFlavor::fromRawValue(name))
            flavors.append(*flavor);
    }
    // Writes only when there was something queued. The queue is emptied even if none of its names
    // matched a flavour.
    if (!dex.pending.isEmpty()) {
        dex.pending.clear();
        save(dex);
    }
    return flavors;
}
