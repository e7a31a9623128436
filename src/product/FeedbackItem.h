#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One piece of this installation's feedback as the back end keeps it, with
// the developers' reply. Coded as JSON with exactly the back end's keys.
struct FeedbackItem
{
    QString id;
    std::optional<QString> created_at;
    std::optional<QString> kind;
    std::optional<QString> content;
    std::optional<QString> reply;
    std::optional<QString> replied_at;

    // `id` must be a string; an absent or null optional key leaves its field
    // empty; a value of another type fails the whole record.
    static std::optional<FeedbackItem> fromJson(const QJsonObject &object);
    // `id` always, each optional field only when it holds a value.
    QJsonObject toJson() const;
    // A JSON array of records; nothing when any element fails.
    static std::optional<QList<FeedbackItem>> decodeList(const QByteArray &json);
    static QByteArray encodeList(const QList<FeedbackItem> &items);

    // The reply, trimmed, is not empty.
    bool hasReply() const;
    // "<id>|<replied_at>", the reply text standing in for a missing time: a
    // new reply to the same record is unseen again.
    QString replyKey() const;

    // Timestamp text of the back end ("2025-03-04 05:06:07.123456+00:00"):
    // fractional seconds dropped, spaces read as "T", then an internet
    // date-time with its zone. Nothing for no text or text that does not parse.
    static std::optional<QDateTime> parseDate(const std::optional<QString> &text);

    bool operator==(const FeedbackItem &) const = default;
};
