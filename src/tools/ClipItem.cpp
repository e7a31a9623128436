#include "tools/ClipItem.h"

#include "foundation/Lang.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since 1970.
constexpr qint64 referenceMs = 978307200000;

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

std::optional<QString> optionalString(const QJsonObject &object, const QString &key, bool *valid)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        *valid = false;
    return value.toString();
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
    if (text)
        object.insert(QStringLiteral("text"), *text);
    if (image)
        object.insert(QStringLiteral("image"), *image);
    object.insert(QStringLiteral("digest"), digest);
    if (app)
        object.insert(QStringLiteral("app"), *app);
    object.insert(QStringLiteral("date"), double(date.toMSecsSinceEpoch() - referenceMs) / 1000.0);
    object.insert(QStringLiteral("pinned"), pinned);
    if (imageBytes)
        object.insert(QStringLiteral("imageBytes"), *imageBytes);
    return object;
}

std::optional<ClipItem> ClipItem::fromJson(const QJsonObject &object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue kind = object.value(QStringLiteral("kind"));
    const QJsonValue digest = object.value(QStringLiteral("digest"));
    const QJsonValue date = object.value(QStringLiteral("date"));
    const QJsonValue pinned = object.value(QStringLiteral("pinned"));
    if (!id.isString() || !kind.isString() || !digest.isString() || !date.isDouble() || !pinned.isBool())
        return std::nullopt;
    if (!isCanonicalUuid(id.toString()) || !std::isfinite(date.toDouble()))
        return std::nullopt;
    const std::optional<Kind> parsedKind = kindFromName(kind.toString());
    if (!parsedKind)
        return std::nullopt;

    ClipItem item;
    bool valid = true;
    item.id = QUuid::fromString(id.toString());
    item.kind = *parsedKind;
    item.text = optionalString(object, QStringLiteral("text"), &valid);
    item.image = optionalString(object, QStringLiteral("image"), &valid);
    item.app = optionalString(object, QStringLiteral("app"), &valid);
    item.digest = digest.toString();
    item.date = QDateTime::fromMSecsSinceEpoch(referenceMs + qint64(std::llround(date.toDouble() * 1000.0)), Qt::UTC);
    item.pinned = pinned.toBool();
    const QJsonValue bytes = object.value(QStringLiteral("imageBytes"));
    if (bytes.isDouble())
        item.imageBytes = qint64(bytes.toDouble());
    else if (!bytes.isUndefined() && !bytes.isNull())
        valid = false;
    if (!valid || (item.image && !isBareFileName(*item.image)))
        return std::nullopt;
    return item;
}

std::optional<QList<ClipItem>> ClipItem::decodeList(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<ClipItem> items;
    for (const QJsonValue &value : document.array()) {
        if (!value.isObject())
            return std::nullopt;
        std::optional<ClipItem> item = fromJson(value.toObject());
        if (!item)
            return std::nullopt;
        items << *item;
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
