/*
 * Reads and writes feedback records as JSON and derives from a record the values used to judge its
 * reply. Decoding is strict at each level: readOptional rejects a value of the wrong type,
 * fromJson then drops the record, and decodeList drops the whole list, so a caller gets complete
 * data or nothing. Encoding leaves out empty fields, which decoding reads back as empty, so the
 * two directions agree.
 */
#include "product/FeedbackItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// False when the key holds something other than a string or null.
bool readOptional(const QJsonObject &object, const char *key, std::optional<QString> &field)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // An absent key gives an undefined value. Here the field is left untouched, so it has to be
    // empty on entry, as in the fresh item that fromJson passes.
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    field = value.toString();
    return true;
}

} // namespace

std::optional<FeedbackItem> FeedbackItem::fromJson(const QJsonObject &object)
{
    const QJsonValue id = object.value(QLatin1String("id"));
    if (!id.isString())
        return std::nullopt;
    FeedbackItem item;
    item.id = id.toString();
    if (!readOptional(object, "created_at", item.created_at) || !readOptional(object, "kind", item.kind)
        || !readOptional(object, "content", item.content) || !readOptional(object, "reply", item.reply)
        || !readOptional(object, "replied_at", item.replied_at))
        return std::nullopt;
    return item;
}

QJsonObject FeedbackItem::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), id}};
    const auto put = [&object](const char *key, const std::optional<QString> &field) {
        if (field)
            object.insert(QLatin1String(key), *field);
    };
    put("created_at", created_at);
    put("kind", kind);
    put("content", content);
    put("reply", reply);
    put("replied_at", replied_at);
    return object;
}

std::optional<QList<FeedbackItem>> FeedbackItem::decodeList(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<FeedbackItem> items;
    for (const QJsonValue &value : document.array()) {
        std::optional<FeedbackItem> item = value.isObject() ? fromJson(value.toObject()) : std::nullopt;
        if (!item)
            return std::nullopt;
        items.append(std::move(*item));
    }
    return items;
}

QByteArray FeedbackItem::encodeList(const QList<FeedbackItem> &items)
{
    QJsonArray array;
    for (const FeedbackItem &item : items)
        array.append(item.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

bool FeedbackItem::hasReply() const
{
    return reply && !reply->trimmed().isEmpty();
}

QString FeedbackItem::replyKey() const
{
    // With id "a1", a replied_at of "T1" gives "a1|T1"; without one, a reply "Thanks" gives
    // "a1|Thanks", and with neither the key is "a1|".
    return id + u'|' + replied_at.value_or(reply.value_or(QString()));
}

std::optional<QDateTime> FeedbackItem::parseDate(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // The text "2025-03-04 05:06:07.123456+00:00" loses ".123456" here and gets its "T" below,
    // ending as "2025-03-04T05:06:07+00:00".
    static const QRegularExpression fraction(QStringLiteral("\\.\\d+"));
    QString cleaned = *text;
    if (const QRegularExpressionMatch match = fraction.match(cleaned); match.hasMatch())
        cleaned.remove(match.capturedStart(), match.capturedLength());
    cleaned.replace(u' ', u'T');
    // An internet date-time names its zone: "Z" or an offset.
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    if (!shape.match(cleaned).hasMatch())
        return std::nullopt;
    // The pattern checks only digits and separators, so month 13 gets past it and is stopped by
    // isValid.
    const QDateTime date = QDateTime::fromString(cleaned, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}
