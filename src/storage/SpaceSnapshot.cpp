/*
 * Turns ledger snapshots into JSON and back. Writing nests the steps: encodeList() calls toJson()
 * on each snapshot, which calls it on each folder. Reading follows the same path and is strict:
 * one missing or mistyped value at any depth makes every level above return nullopt, so a caller
 * gets the whole list or nothing. All byte counts pass through integer(), which refuses numbers
 * that a qint64 cannot hold exactly.
 */
#include "storage/SpaceSnapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {

// A JSON number without fraction within 64 bits.
std::optional<qint64> integer(const QJsonValue &value)
{
    // No conversion from text: a quoted "12" is refused.
    if (!value.isDouble())
        return std::nullopt;
    // Values the parser kept as integers are taken directly, because a double would round large
    // ones: 9007199254740993 would become 9007199254740992.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::Int)
        return variant.toLongLong();
    const double number = value.toDouble();
    // A whole number written as a double, such as 5.0, passes, while 5.5 fails. The bound lies
    // just under 2^63 (about 9.223e18), since casting a larger double to qint64 is undefined.
    if (std::trunc(number) != number || std::abs(number) > 9.2e18)
        return std::nullopt;
    return qint64(number);
}

} // namespace

QJsonObject SpaceSnapshot::Folder::toJson() const
{
    QJsonObject childObject;
    for (auto it = children.cbegin(); it != children.cend(); ++it)
        childObject.insert(it.key(), it.value());
    return {
        {QStringLiteral("path"), path},
        {QStringLiteral("bytes"), bytes},
        {QStringLiteral("children"), childObject},
        {QStringLiteral("complete"), complete},
    };
}

std::optional<SpaceSnapshot::Folder> SpaceSnapshot::Folder::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue path = object.value(QStringLiteral("path"));
    const auto bytes = integer(object.value(QStringLiteral("bytes")));
    const QJsonValue children = object.value(QStringLiteral("children"));
    const QJsonValue complete = object.value(QStringLiteral("complete"));
    // Checked before any field is filled, so the struct's defaults (0 bytes, complete) never stand
    // in for a missing key.
    if (!path.isString() || !bytes || !children.isObject() || !complete.isBool())
        return std::nullopt;
    Folder folder;
    folder.path = path.toString();
    folder.bytes = *bytes;
    folder.complete = complete.toBool();
    const QJsonObject childObject = children.toObject();
    for (auto it = childObject.begin(); it != childObject.end(); ++it) {
        const auto childBytes = integer(it.value());
        // One bad child size rejects the folder instead of dropping the child silently.
        if (!childBytes)
            return std::nullopt;
        folder.children.insert(it.key(), *childBytes);
    }
    return folder;
}

// Returns a copy, so changing it leaves the snapshot as it was.
std::optional<SpaceSnapshot::Folder> SpaceSnapshot::folder(const QString &path) const
{
    for (const Folder &entry : folders) {
        if (entry.path == path)
            return entry;
    }
    return std::nullopt;
}

QJsonObject SpaceSnapshot::toJson() const
{
    // An array keeps the order of the folders, which a JSON object would not.
    QJsonArray folderArray;
    for (const Folder &entry : folders)
        folderArray.append(entry.toJson());
    // Milliseconds become fractional seconds: 1700000000123 is written as 1700000000.123.
    return {
        {QStringLiteral("date"), double(date.toMSecsSinceEpoch()) / 1000.0},
        {QStringLiteral("free"), free},
        {QStringLiteral("total"), total},
        {QStringLiteral("folders"), folderArray},
    };
}

std::optional<SpaceSnapshot> SpaceSnapshot::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue date = object.value(QStringLiteral("date"));
    const auto free = integer(object.value(QStringLiteral("free")));
    const auto total = integer(object.value(QStringLiteral("total")));
    const QJsonValue folders = object.value(QStringLiteral("folders"));
    if (!date.isDouble() || !free || !total || !folders.isArray())
        return std::nullopt;
    SpaceSnapshot snapshot;
    // Rounding undoes the division in toJson(): 1700000000.123 * 1000 may land a hair below
    // 1700000000123, and plain truncation would then lose a millisecond. The date comes back in
    // UTC whatever zone it was written from.
    snapshot.date = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(date.toDouble() * 1000.0)), Qt::UTC);
    snapshot.free = *free;
    snapshot.total = *total;
    for (const QJsonValue &entry : folders.toArray()) {
        auto folder = Folder::fromJson(entry);
        if (!folder)
            return std::nullopt;
        snapshot.folders.append(*folder);
    }
    return snapshot;
}

QByteArray SpaceSnapshot::encodeList(const QList<SpaceSnapshot> &snapshots)
{
    // An empty list becomes "[]", which decodeList() reads back as an empty list, not as a
    // failure.
    QJsonArray array;
    for (const SpaceSnapshot &snapshot : snapshots)
        array.append(snapshot.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<SpaceSnapshot>> SpaceSnapshot::decodeList(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Callers must tell nullopt (unreadable data) from an empty list (a valid ledger without
    // snapshots).
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<SpaceSnapshot> snapshots;
    for (const QJsonValue &entry : document.array()) {
        auto snapshot = SpaceSnapshot::fromJson(entry);
        if (!snapshot)
            return std::nullopt;
        snapshots.append(*snapshot);
    }
    return snapshots;
}
