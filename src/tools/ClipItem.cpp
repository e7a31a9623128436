/*
 * Turns clipboard entries into JSON and back, and derives their titles, paths and digests. Writing
 * goes through toJson() and Qt's JSON classes; reading goes through simdjson and decodeItem(),
 * which checks an entry before it is accepted. The two sides must agree on key names, on the kind
 * names from kindName() and on the date's reference point.
 */
#include "tools/ClipItem.h"

#include "foundation/Lang.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <simdjson.h>

namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since 1970.
constexpr qint64 referenceMs = 978307200000;

// Demands the bare 8-4-4-4-12 form that toJson() writes; QUuid::fromString() would also take
// braces.
bool isCanonicalUuid(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-"
                                                        "[0-9A-Fa-f]{12}$"));
    return form.match(text).hasMatch();
}

// A name that stays inside the images folder: no separator, not "." or "..",
// no control characters.
bool isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c == QChar(0x7f))
            return false;
    }
    return true;
}

} // namespace

QString ClipItem::kindName(Kind kind)
{
    switch (kind) {
    case Kind::text:
        return QStringLiteral("text");
    case Kind::image:
        return QStringLiteral("image");
    case Kind::files:
        return QStringLiteral("files");
    }
    return {};
}

// Compares with kindName(), so the spelling lives in one place; a new kind must be added to the
// list here as well.
std::optional<ClipItem::Kind> ClipItem::kindFromName(const QString &name)
{
    for (Kind kind : {Kind::text, Kind::image, Kind::files}) {
        if (kindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

QStringList ClipItem::paths() const
{
    return text.value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString ClipItem::title() const
{
    switch (kind) {
    case Kind::text:
        return text.value_or(QString()).trimmed();
    case Kind::image:
        return Lang::pick(QString::fromUtf8("图片"), QStringLiteral("Image"));
    case Kind::files: {
        QStringList names;
        for (const QString &path : paths())
            names << QUrl::fromLocalFile(path).fileName();
        if (names.size() == 1)
            return names.first();
        // At most three names are shown, but the count covers them all: five files a to e read "5
        // files: a、b、c" in English.
        return QString::number(names.size()) + Lang::pick(QString::fromUtf8(" 个文件："), QStringLiteral(" files: "))
               + names.mid(0, 3).join(QString::fromUtf8("、"));
    }
    }
    return {};
}

QJsonObject ClipItem::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper());
    object.insert(QStringLiteral("kind"), kindName(kind));
    // Unset optional fields leave no key behind, which optionalString() reads back as none.
    if (text)
        object.insert(QStringLiteral("text"), *text);
    if (image)
        object.insert(QStringLiteral("image"), *image);
    object.insert(QStringLiteral("digest"), digest);
    if (app)
        object.insert(QStringLiteral("app"), *app);
    // Seconds with a fraction, so milliseconds survive: 1.5 s after the reference is stored as
    // 1.5.
    object.insert(QStringLiteral("date"), double(date.toMSecsSinceEpoch() - referenceMs) / 1000.0);
    object.insert(QStringLiteral("pinned"), pinned);
    if (imageBytes)
        object.insert(QStringLiteral("imageBytes"), *imageBytes);
    return object;
}

namespace {

// Copies the characters, because the view points into memory owned by the parser in decodeList().
QString qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// An optional string field: absent or null is none; another type fails.
bool optionalString(simdjson::dom::object object, const char *key, std::optional<QString> *out)
{
    const simdjson::simdjson_result<simdjson::dom::element> field = object[key];
    if (field.error() == simdjson::NO_SUCH_FIELD || field.is_null())
        return true;
    std::string_view text;
    if (field.get_string().get(text))
        return false;
    *out = qstring(text);
    return true;
}

std::optional<ClipItem> decodeItem(simdjson::dom::element value)
{
    simdjson::dom::object object;
    std::string_view id;
    std::string_view kind;
    std::string_view digest;
    double date = 0;
    bool pinned = false;
    // Each get() yields an error code that is zero on success, so the first missing or mistyped
    // key ends the chain as a failure. get_double() also takes integers, which matters because Qt
    // writes a whole number of seconds without a fraction.
    if (value.get_object().get(object) || object["id"].get_string().get(id) || object["kind"].get_string().get(kind)
        || object["digest"].get_string().get(digest) || object["date"].get_double().get(date)
        || object["pinned"].get_bool().get(pinned))
        return std::nullopt;
    const QString idText = qstring(id);
    const std::optional<ClipItem::Kind> parsedKind = ClipItem::kindFromName(qstring(kind));
    if (!isCanonicalUuid(idText) || !parsedKind || !std::isfinite(date))
        return std::nullopt;

    ClipItem item;
    item.id = QUuid::fromString(idText);
    item.kind = *parsedKind;
    item.digest = qstring(digest);
    // Rounds instead of truncating, since a decimal fraction times 1000 may land just under the
    // whole millisecond. A stored 1.5 becomes 1500 ms after the reference.
    item.date = QDateTime::fromMSecsSinceEpoch(referenceMs + qint64(std::llround(date * 1000.0)), Qt::UTC);
    item.pinned = pinned;
    if (!optionalString(object, "text", &item.text) || !optionalString(object, "image", &item.image)
        || !optionalString(object, "app", &item.app))
        return std::nullopt;
    const simdjson::simdjson_result<simdjson::dom::element> bytes = object["imageBytes"];
    // As with the optional strings, absent and null both mean none, while a number with a fraction
    // or another type rejects the entry.
    if (bytes.error() != simdjson::NO_SUCH_FIELD && !bytes.is_null()) {
        int64_t count = 0;
        if (bytes.get_int64().get(count))
            return std::nullopt;
        item.imageBytes = count;
    }
    if (item.image && !isBareFileName(*item.image))
        return std::nullopt;
    return item;
}

} // namespace

std::optional<QList<ClipItem>> ClipItem::decodeList(const QByteArray &bytes)
{
    // The parser owns what document and array point to, so it must live until the last entry is
    // decoded. parse() makes its own padded copy where needed, so the byte array needs no spare
    // room at its end.
    simdjson::dom::parser parser;
    simdjson::dom::element document;
    simdjson::dom::array array;
    if (parser.parse(bytes.constData(), size_t(bytes.size())).get(document) || document.get_array().get(array))
        return std::nullopt;
    QList<ClipItem> items;
    items.reserve(qsizetype(array.size()));
    for (simdjson::dom::element value : array) {
        std::optional<ClipItem> item = decodeItem(value);
        // One bad entry rejects the whole list. ClipboardHistory::load() can then set the file
        // aside instead of later saving a shortened history over it.
        if (!item)
            return std::nullopt;
        items << std::move(*item);
    }
    return items;
}

QByteArray ClipItem::encodeList(const QList<ClipItem> &items)
{
    QJsonArray array;
    for (const ClipItem &item : items)
        array.append(item.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QString ClipItem::digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}
