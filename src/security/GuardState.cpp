/*
 * Words the guard's events for the user and turns the guard's state into JSON and back. Kinds are
 * stored by name through one table that both directions use, and dates as UTC text with
 * milliseconds. Reading is strict about the document as a whole but lenient about its parts: a
 * broken event is skipped and a missing optional part stays unset, while text that is not a JSON
 * object with an "events" array gives no state at all.
 */
#include "security/GuardState.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

struct KindName
{
    GuardEvent::Kind kind;
    QLatin1String name;
};

// A kind needs a row here to survive a save: without one toJson() writes an empty name, and
// fromJson() then rejects the event. Changing a name loses the stored events that carry the old
// one.
const KindName kKinds[] = {
    {GuardEvent::Kind::launchItem, QLatin1String("launchItem")},
    {GuardEvent::Kind::diskDrop, QLatin1String("diskDrop")},
    {GuardEvent::Kind::cpu, QLatin1String("cpu")},
};

// The format has to match the one fromJson() parses with, or the dates come back invalid and their
// events are dropped.
QString dateText(const QDateTime &date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

// What the fields hold depends on the kind: the subject is a launch label or a process name and is
// unused for a disk drop, whose amount is in bytes; for the processor the amount is a percentage.
QString GuardEvent::title() const
{
    switch (kind) {
    case Kind::launchItem:
        return Lang::pick(QStringLiteral("新的后台项目：%1").arg(subject),
                          QStringLiteral("New background item: %1").arg(subject));
    case Kind::diskDrop:
        return Lang::pick(QStringLiteral("一小时内可用空间少了 %1").arg(formatBytes(amount)),
                          QStringLiteral("Free space fell by %1 within an hour").arg(formatBytes(amount)));
    case Kind::cpu:
        return Lang::pick(QStringLiteral("「%1」持续大量占用 CPU").arg(subject),
                          QStringLiteral("%1 keeps the processor busy").arg(subject));
    }
    return {};
}

QString GuardEvent::detail() const
{
    switch (kind) {
    case Kind::launchItem:
        return Lang::pick("确认是不是你自己装的", "Check that you installed it");
    case Kind::diskDrop:
        return Lang::pick("看看最近下载或生成了什么大文件", "See what large files arrived lately");
    case Kind::cpu:
        return Lang::pick(
            QStringLiteral("连续几次约 %1%，不用的话可以退出").arg(amount),
            QStringLiteral("About %1% several times in a row — quit it if you don't need it").arg(amount));
    }
    return {};
}

QJsonObject GuardEvent::toJson() const
{
    QString name;
    for (const KindName &k : kKinds) {
        if (k.kind == kind)
            name = k.name;
    }
    return {{QStringLiteral("id"), id},
            {QStringLiteral("date"), dateText(date)},
            {QStringLiteral("kind"), name},
            {QStringLiteral("subject"), subject},
            {QStringLiteral("amount"), double(amount)},
            {QStringLiteral("reviewed"), reviewed}};
}

// Only the kind and the date are required. Other missing fields fall back to empty text, an amount
// of 0 and not reviewed.
std::optional<GuardEvent> GuardEvent::fromJson(const QJsonObject &object)
{
    GuardEvent event;
    const QString name = object.value(QStringLiteral("kind")).toString();
    bool known = false;
    for (const KindName &k : kKinds) {
        if (name == k.name) {
            event.kind = k.kind;
            known = true;
        }
    }
    event.date = QDateTime::fromString(object.value(QStringLiteral("date")).toString(), Qt::ISODateWithMs);
    if (!known || !event.date.isValid())
        return std::nullopt;
    event.id = object.value(QStringLiteral("id")).toString();
    event.subject = object.value(QStringLiteral("subject")).toString();
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, about nine million GB
    // when counting bytes.
    event.amount = qint64(object.value(QStringLiteral("amount")).toDouble());
    event.reviewed = object.value(QStringLiteral("reviewed")).toBool();
    return event;
}

QByteArray GuardState::toJson() const
{
    QJsonArray list;
    for (const GuardEvent &event : events)
        list.append(event.toJson());
    QJsonObject root{{QStringLiteral("events"), list}};
    // Left out when unset, so that after reading back the guard can still tell "never looked" from
    // "looked and found none".
    if (knownLaunchLabels)
        root.insert(QStringLiteral("knownLaunchLabels"), QJsonArray::fromStringList(*knownLaunchLabels));
    if (lastFree)
        root.insert(QStringLiteral("lastFree"), QJsonObject{{QStringLiteral("bytes"), double(lastFree->bytes)},
                                                            {QStringLiteral("date"), dateText(lastFree->date)}});
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<GuardState> GuardState::fromJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    if (!root.value(QStringLiteral("events")).isArray())
        return std::nullopt;
    GuardState state;
    // An entry that is not an object reads as an empty one, has no known kind and is skipped like
    // any other bad event.
    for (const QJsonValue &value : root.value(QStringLiteral("events")).toArray()) {
        if (std::optional<GuardEvent> event = GuardEvent::fromJson(value.toObject()))
            state.events.append(*event);
    }
    const QJsonValue labels = root.value(QStringLiteral("knownLaunchLabels"));
    if (labels.isArray()) {
        QStringList list;
        for (const QJsonValue &label : labels.toArray())
            list.append(label.toString());
        state.knownLaunchLabels = list;
    }
    const QJsonObject free = root.value(QStringLiteral("lastFree")).toObject();
    const QDateTime freeDate = QDateTime::fromString(free.value(QStringLiteral("date")).toString(), Qt::ISODateWithMs);
    // The date decides whether there is a reading: a missing "lastFree" gives an empty object,
    // hence an invalid date, and the field stays unset rather than becoming a reading of 0 bytes.
    if (freeDate.isValid())
        state.lastFree = FreeReading{qint64(free.value(QStringLiteral("bytes")).toDouble()), freeDate};
    return state;
}
