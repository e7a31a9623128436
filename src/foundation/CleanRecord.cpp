/*
 * Turns a clean record into JSON and back, and words the one-line status shown for it. Writing
 * leaves out optional values that are not set, and reading treats a missing key or null as not
 * set. Any other mismatch refuses the whole record, so callers get a complete record or none. Both
 * directions share the same key names and the same date conversion, and must change together.
 */
#include "foundation/CleanRecord.h"

#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"

#include <QJsonArray>
#include <QJsonValue>

namespace ReferenceDate {

namespace {
// 2001-01-01 00:00:00 UTC in milliseconds since 1970.
constexpr qint64 kEpochMs = 978307200000LL;
} // namespace

// Milliseconds survive as the fraction: 978307201500 ms since 1970 becomes 1.5. Dates before 2001
// come out negative.
double secondsSince2001(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch() - kEpochMs) / 1000.0;
}

// Rounds instead of truncating, because a fraction held in a double can land just under the whole
// millisecond and would lose one on each round trip. The result is in UTC.
QDateTime fromSecondsSince2001(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(kEpochMs + qRound64(seconds * 1000.0), Qt::UTC);
}

} // namespace ReferenceDate

namespace {

// These names are the stored format. After renaming a required one, existing records would be
// refused; after renaming an optional one, its value would silently read as absent.
const QLatin1String kId("id"), kDate("date"), kTitle("title"), kBytes("bytes"), kCount("count"), kUndo("undo"),
    kUndone("undone"), kTrashedBytes("trashedBytes"), kPurgedBytes("purgedBytes"), kRestoredBytes("restoredBytes"),
    kSchema("schema"), kSkipped("skipped"), kFailed("failed");

// A JSON number that holds a whole value that fits 64 bits.
std::optional<qint64> integerOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() answers its default when the number is not a whole 64-bit value, so two
    // different defaults expose that case: 2.5 gives 0 and 1 and is refused, while a real 0 gives
    // 0 twice.
    const qint64 a = value.toInteger(0);
    const qint64 b = value.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

// Optional keys: a missing key or null reads as absent; any other type than
// the expected one makes the record unreadable, as a strict decoder would.
bool readOptionalInteger(const QJsonObject &o, QLatin1String key, std::optional<qint64> &out)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return true;
    // A value of the wrong kind leaves `out` empty and returns false, which tells it apart from an
    // absent key, where the result is true.
    out = integerOf(v);
    return out.has_value();
}

} // namespace

QJsonObject CleanRecord::toJson() const
{
    QJsonObject o;
    o.insert(kId, id.toString(QUuid::WithoutBraces).toUpper());
    o.insert(kDate, ReferenceDate::secondsSince2001(date));
    o.insert(kTitle, title);
    o.insert(kBytes, bytes);
    o.insert(kCount, count);
    // An empty list is written as an empty array and read back as one, distinct from no list at
    // all.
    if (undo) {
        QJsonArray pairs;
        for (const UndoPair &pair : *undo)
            pairs.append(pair.toJson());
        o.insert(kUndo, pairs);
    }
    if (undone)
        o.insert(kUndone, *undone);
    if (trashedBytes)
        o.insert(kTrashedBytes, *trashedBytes);
    if (purgedBytes)
        o.insert(kPurgedBytes, *purgedBytes);
    if (restoredBytes)
        o.insert(kRestoredBytes, *restoredBytes);
    if (schema)
        o.insert(kSchema, *schema);
    if (skipped)
        o.insert(kSkipped, *skipped);
    if (failed)
        o.insert(kFailed, *failed);
    return o;
}

std::optional<CleanRecord> CleanRecord::fromJson(const QJsonObject &o)
{
    const QJsonValue id = o.value(kId), date = o.value(kDate), title = o.value(kTitle);
    if (!id.isString() || !date.isDouble() || !title.isString())
        return std::nullopt;
    // Malformed text yields a null id, which is refused because records are looked up by id.
    const QUuid uuid = QUuid::fromString(id.toString());
    if (uuid.isNull())
        return std::nullopt;
    const std::optional<qint64> bytes = integerOf(o.value(kBytes));
    const std::optional<qint64> count = integerOf(o.value(kCount));
    if (!bytes || !count)
        return std::nullopt;

    CleanRecord r;
    r.id = uuid;
    r.date = ReferenceDate::fromSecondsSince2001(date.toDouble());
    r.title = title.toString();
    r.bytes = *bytes;
    r.count = *count;

    const QJsonValue undo = o.value(kUndo);
    if (undo.isArray()) {
        QList<UndoPair> pairs;
        for (const QJsonValue &element : undo.toArray()) {
            const std::optional<UndoPair> pair =
                element.isObject() ? UndoPair::fromJson(element.toObject()) : std::nullopt;
            // One unreadable pair refuses the record, rather than keeping a shorter undo list that
            // would silently leave an item behind.
            if (!pair)
                return std::nullopt;
            pairs.append(*pair);
        }
        r.undo = pairs;
    } else if (!undo.isUndefined() && !undo.isNull()) {
        return std::nullopt;
    }

    const QJsonValue undone = o.value(kUndone);
    if (undone.isBool())
        r.undone = undone.toBool();
    else if (!undone.isUndefined() && !undone.isNull())
        return std::nullopt;

    if (!readOptionalInteger(o, kTrashedBytes, r.trashedBytes) || !readOptionalInteger(o, kPurgedBytes, r.purgedBytes)
        || !readOptionalInteger(o, kRestoredBytes, r.restoredBytes) || !readOptionalInteger(o, kSchema, r.schema)
        || !readOptionalInteger(o, kSkipped, r.skipped) || !readOptionalInteger(o, kFailed, r.failed))
        return std::nullopt;
    return r;
}

QString CleanRecord::statusText() const
{
    const bool en = Lang::isEnglish();
    QStringList parts;
    parts << Lang::counted(count, "%1 项", "%1 item", "%1 items");
    // Without both values the split between trashed and deleted is not known, so the total stands
    // alone.
    if (!trashedBytes || !schema) {
        parts << formatBytes(bytes);
    } else {
        if (*trashedBytes > 0)
            parts << (en ? QStringLiteral("%1 to Trash") : QStringLiteral("移入废纸篓 %1"))
                         .arg(formatBytes(*trashedBytes));
        // What did not go to the Trash counts as deleted: 1000 bytes with 600 trashed gives 400. A
        // difference of zero or below adds no part.
        const qint64 deleted = bytes - *trashedBytes;
        if (deleted >= 1)
            parts << (en ? QStringLiteral("%1 deleted") : QStringLiteral("永久删除 %1")).arg(formatBytes(deleted));
    }
    if (skipped && *skipped > 0)
        parts << (en ? QStringLiteral("%1 skipped") : QStringLiteral("跳过 %1 项")).arg(*skipped);
    if (failed && *failed > 0)
        parts << (en ? QStringLiteral("%1 failed") : QStringLiteral("%1 项失败")).arg(*failed);
    return parts.join(QStringLiteral(" · "));
}

bool CleanRecord::isUndoable() const
{
    // An unset `undone` compares unequal to true, so a record that was never undone, or only
    // partly, still qualifies while it holds pairs. actsOn() in the Trash code applies the same
    // test and should stay in step.
    return undo && !undo->isEmpty() && undone != true;
}

std::optional<QUuid> CleanRecord::record(const RemoveResult &result, const QString &title)
{
    return CleanRecords::shared().write(result, title);
}
