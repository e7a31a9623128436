/*
 * Turns organizer runs into JSON for the journal and back. Writing goes from the batch through its
 * moves to their fingerprints. Reading takes the same path but checks the type of each value, and
 * one bad move makes the whole batch unreadable, so a caller gets either a complete run or none.
 * Numbers and dates are converted with care because undo compares the fingerprint read here with
 * the file on disk, and a value that changed on the way would make it refuse the file.
 */
#include "organizer/OrganizeBatch.h"

#include <QDir>
#include <QUrl>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 kReferenceEpoch = 978307200; // 2001-01-01T00:00:00Z in Unix seconds

// The words a stored move may have as its status. A status newly set by apply or undo must be
// added here too, or the run that contains it can no longer be read.
const QStringList &statuses()
{
    static const QStringList list = {QStringLiteral("pending"), QStringLiteral("moving"),  QStringLiteral("moved"),
                                     QStringLiteral("skipped"), QStringLiteral("undoing"), QStringLiteral("undone")};
    return list;
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidOf(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    // fromString gives a null id for malformed text, so bad text and an all-zero id are refused
    // alike.
    const QUuid id = QUuid::fromString(value.toString());
    if (id.isNull())
        return std::nullopt;
    return id;
}

std::optional<QString> pathOf(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString path = OrganizeBatch::pathOfUrl(value.toString());
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// A file number or size as a JSON integer. Qt's JSON keeps integers up to
// 2^63 - 1 exactly, where a double keeps them only up to 2^53: the file
// numbers of network shares reach beyond that, and a rounded one no longer
// matches the filed file, whose undo would then be refused as "replaced".
QJsonValue integerValue(quint64 n)
{
    if (n <= quint64(std::numeric_limits<qint64>::max()))
        return QJsonValue(qint64(n));
    return QJsonValue(double(n));
}

// A JSON number that is a whole, non-negative integer (read exactly when it
// was stored as one).
std::optional<quint64> unsignedOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The default -1 marks a number that has no exact qint64 form. 1.5 gives -1 and then fails the
    // floor test; 2^63 also gives -1 but is whole, so it is taken from the double; -5 comes back
    // as -5 and is refused by `d < 0`.
    if (const qint64 exact = value.toInteger(-1); exact >= 0)
        return quint64(exact);
    const double d = value.toDouble();
    if (d < 0 || d != std::floor(d))
        return std::nullopt;
    return quint64(d);
}

} // namespace

double OrganizeBatch::referenceSeconds(const QDateTime &date)
{
    // Example: 1.5 seconds after the start of 2001 is 978307201500 ms since the Unix epoch;
    // divided by 1000 and less 978307200 that gives 1.5.
    return double(date.toMSecsSinceEpoch()) / 1000.0 - double(kReferenceEpoch);
}

QDateTime OrganizeBatch::fromReferenceSeconds(double seconds)
{
    // Rounded and not truncated: a fraction such as 0.001 has no exact double, and a product just
    // below the whole millisecond would lose one. The date would then no longer equal the file's
    // own in the fingerprint comparison.
    return QDateTime::fromMSecsSinceEpoch(std::llround((seconds + double(kReferenceEpoch)) * 1000.0), Qt::UTC);
}

QString OrganizeBatch::fileUrl(const QString &path)
{
    // Full encoding keeps characters that mean something in a URL from being read as such: "a
    // b#1.txt" is written as "a%20b%231.txt".
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString OrganizeBatch::pathOfUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.isLocalFile())
        return {};
    const QString path = parsed.toLocalFile();
    // Cleaning gives one spelling per path, "/a/./b/" becoming "/a/b", which matters because roots
    // are compared as text.
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QJsonObject OrganizeBatch::moveToJson(const OrganizeMove &move)
{
    QJsonObject fingerprint{
        {QStringLiteral("inode"), integerValue(move.fingerprint.inode)},
        {QStringLiteral("device"), integerValue(move.fingerprint.device)},
        {QStringLiteral("bytes"), QJsonValue(move.fingerprint.bytes)},
        {QStringLiteral("modified"), referenceSeconds(move.fingerprint.modified)},
    };
    QJsonObject object{
        {QStringLiteral("id"), uuidText(move.id)},
        {QStringLiteral("source"), fileUrl(move.source)},
        {QStringLiteral("destination"), fileUrl(move.destination)},
        {QStringLiteral("fingerprint"), fingerprint},
        {QStringLiteral("category"), OrganizeCategory::rawValue(move.category)},
        {QStringLiteral("oldInstaller"), move.oldInstaller},
        {QStringLiteral("selected"), move.selected},
        {QStringLiteral("status"), move.status},
    };
    // Without an issue the key is left out and not written as null, which moveFromJson would
    // refuse.
    if (move.issue)
        object.insert(QStringLiteral("issue"), *move.issue);
    return object;
}

std::optional<OrganizeMove> OrganizeBatch::moveFromJson(const QJsonObject &object)
{
    OrganizeMove move;
    const std::optional<QUuid> id = uuidOf(object.value(QStringLiteral("id")));
    const std::optional<QString> source = pathOf(object.value(QStringLiteral("source")));
    const std::optional<QString> destination = pathOf(object.value(QStringLiteral("destination")));
    const QJsonValue category = object.value(QStringLiteral("category"));
    const std::optional<OrganizeCategory::Category> kind =
        category.isString() ? OrganizeCategory::fromRawValue(category.toString()) : std::nullopt;
    const QJsonValue oldInstaller = object.value(QStringLiteral("oldInstaller"));
    const QJsonValue selected = object.value(QStringLiteral("selected"));
    const QJsonValue status = object.value(QStringLiteral("status"));
    const QJsonValue issue = object.value(QStringLiteral("issue"));
    const QJsonValue print = object.value(QStringLiteral("fingerprint"));
    // All checks come before any field is filled in. A missing "issue" is undefined and passes,
    // while null or a number does not.
    if (!id || !source || !destination || !kind || !oldInstaller.isBool() || !selected.isBool() || !status.isString()
        || !statuses().contains(status.toString()) || !print.isObject() || !(issue.isUndefined() || issue.isString()))
        return std::nullopt;
    const QJsonObject p = print.toObject();
    const std::optional<quint64> inode = unsignedOf(p.value(QStringLiteral("inode")));
    const std::optional<quint64> device = unsignedOf(p.value(QStringLiteral("device")));
    const QJsonValue bytes = p.value(QStringLiteral("bytes"));
    const QJsonValue modified = p.value(QStringLiteral("modified"));
    if (!inode || !device || !bytes.isDouble() || !modified.isDouble())
        return std::nullopt;
    move.id = *id;
    move.source = *source;
    move.destination = *destination;
    // A whole size is read exactly through toInteger; the double is the fallback for a number with
    // no exact integer form, so 10.5 would become 10.
    move.fingerprint = {*inode, *device, bytes.toInteger(qint64(bytes.toDouble())),
                        fromReferenceSeconds(modified.toDouble())};
    move.category = *kind;
    move.oldInstaller = oldInstaller.toBool();
    move.selected = selected.toBool();
    move.status = status.toString();
    if (issue.isString())
        move.issue = issue.toString();
    return move;
}

QJsonObject OrganizeBatch::toJson() const
{
    QJsonArray list;
    // The array keeps the order of the moves, which undo relies on when it walks them backwards.
    for (const OrganizeMove &move : moves)
        list.append(moveToJson(move));
    return {
        {QStringLiteral("id"), uuidText(id)},
        {QStringLiteral("date"), referenceSeconds(date)},
        {QStringLiteral("root"), fileUrl(root)},
        {QStringLiteral("moves"), list},
    };
}

std::optional<OrganizeBatch> OrganizeBatch::fromJson(const QJsonObject &object)
{
    const std::optional<QUuid> id = uuidOf(object.value(QStringLiteral("id")));
    const QJsonValue date = object.value(QStringLiteral("date"));
    const std::optional<QString> root = pathOf(object.value(QStringLiteral("root")));
    const QJsonValue moves = object.value(QStringLiteral("moves"));
    if (!id || !date.isDouble() || !root || !moves.isArray())
        return std::nullopt;
    OrganizeBatch batch;
    batch.id = *id;
    batch.date = fromReferenceSeconds(date.toDouble());
    batch.root = *root;
    for (const QJsonValue &value : moves.toArray()) {
        // An entry that is not an object counts as a bad move. Dropping it silently would leave a
        // filed file that undo knows nothing about.
        const std::optional<OrganizeMove> move = value.isObject() ? moveFromJson(value.toObject()) : std::nullopt;
        if (!move)
            return std::nullopt;
        batch.moves << *move;
    }
    return batch;
}

int OrganizeBatch::count(const QString &status) const
{
    int n = 0;
    for (const OrganizeMove &move : moves)
        n += move.status == status ? 1 : 0;
    return n;
}
