/*
 * Describes a desktop widget as plain data and converts it to and from its stored JSON. Sizes,
 * styles and kinds each have a stored name and a title picked by language; for kinds both come
 * from a single table. Reading is strict about structure, sizes, kinds and actions, and one bad
 * element rejects the whole list, so a caller can tell damaged data from an empty list. What a
 * widget really shows is worked out on demand by the effective methods, which fill gaps without
 * changing the stored choice.
 */
#include "widgets/DesktopWidgetConfig.h"

#include "foundation/Lang.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// One kind's fixed texts: its stored name, its title and subtitle in both languages, and its
// symbol name.
struct KindRow
{
    WidgetKind kind;
    const char *raw;
    const char *titleZh;
    const char *titleEn;
    const char *subtitleZh;
    const char *subtitleEn;
    const char *symbol;
};

// row() indexes this table by the enum's value, so the rows must keep the order of WidgetKind.
// allCases() lists the kinds in the same order. The raw names are what saved lists contain, so
// changing one makes lists that use it unreadable.
const KindRow kindRows[] = {
    {WidgetKind::pemmo, "pemmo", "Pemmo状态", "Pemmo", "一眼看 Mac 好不好，要不要管", "Is your Mac OK at a glance",
     "face.smiling"},
    {WidgetKind::space, "space", "空间", "Storage", "还剩多少空间", "How much space is left", "internaldrive"},
    {WidgetKind::cleanable, "cleanable", "可清理", "Cleanable", "能腾出多少，点一下去清理", "How much can be freed",
     "sparkles"},
    {WidgetKind::advice, "advice", "Pemmo建议", "Suggestion", "空间 + 现在最值得做的一件事",
     "Space plus the one thing worth doing", "lightbulb"},
    {WidgetKind::performance, "performance", "性能", "Performance", "CPU、显卡、内存、温度（给懂行的人）",
     "CPU, GPU, memory, temperature", "gauge.with.dots.needle.50percent"},
    {WidgetKind::overview, "overview", "总览", "Overview", "空间、内存、建议、上次清理和快捷按钮",
     "Space, memory, advice, last clean-up, buttons", "square.grid.2x2"},
};

const KindRow &row(WidgetKind kind)
{
    return kindRows[int(kind)];
}

} // namespace

namespace WidgetSizes {

const QList<WidgetSize> &allCases()
{
    static const QList<WidgetSize> all{WidgetSize::small, WidgetSize::medium, WidgetSize::large};
    return all;
}

QString rawValue(WidgetSize size)
{
    switch (size) {
    case WidgetSize::small:
        return QStringLiteral("small");
    case WidgetSize::medium:
        return QStringLiteral("medium");
    case WidgetSize::large:
        return QStringLiteral("large");
    }
    return {};
}

// Exact match only. fromJson() rejects a widget whose size gives none here.
std::optional<WidgetSize> fromRawValue(const QString &raw)
{
    for (WidgetSize size : allCases()) {
        if (rawValue(size) == raw)
            return size;
    }
    return std::nullopt;
}

QString title(WidgetSize size)
{
    switch (size) {
    case WidgetSize::small:
        return Lang::pick("小", "Small");
    case WidgetSize::medium:
        return Lang::pick("中", "Medium");
    case WidgetSize::large:
        return Lang::pick("大", "Large");
    }
    return {};
}

// Only small is narrow and only large is tall, so medium is 360 by 180 and large 360 by 360.
QSizeF windowSize(WidgetSize size)
{
    return {size == WidgetSize::small ? 180.0 : 360.0, size == WidgetSize::large ? 360.0 : 180.0};
}

} // namespace WidgetSizes

namespace WidgetStyles {

QString rawValue(WidgetStyle style)
{
    return style == WidgetStyle::glass ? QStringLiteral("glass") : QStringLiteral("tinted");
}

// Because this cannot fail, an unknown style never makes a stored list unreadable, unlike an
// unknown size or kind.
WidgetStyle fromString(const QString &raw)
{
    return raw == QLatin1String("glass") ? WidgetStyle::glass : WidgetStyle::tinted;
}

QString title(WidgetStyle style)
{
    return style == WidgetStyle::glass ? Lang::pick("玻璃", "Glass") : Lang::pick("主题色", "Theme");
}

} // namespace WidgetStyles

namespace WidgetKinds {

const QList<WidgetKind> &allCases()
{
    // Built once from the table on first use, so a new row appears here without a second list to
    // maintain.
    static const QList<WidgetKind> all = [] {
        QList<WidgetKind> list;
        for (const KindRow &entry : kindRows)
            list.append(entry.kind);
        return list;
    }();
    return all;
}

QString rawValue(WidgetKind kind)
{
    return QString::fromLatin1(row(kind).raw);
}

// Searches the table instead of indexing it, since the text may name no kind at all.
std::optional<WidgetKind> fromRawValue(const QString &raw)
{
    for (const KindRow &entry : kindRows) {
        if (raw == QLatin1String(entry.raw))
            return entry.kind;
    }
    return std::nullopt;
}

QString title(WidgetKind kind)
{
    return Lang::pick(row(kind).titleZh, row(kind).titleEn);
}

QString subtitle(WidgetKind kind)
{
    return Lang::pick(row(kind).subtitleZh, row(kind).subtitleEn);
}

QString symbol(WidgetKind kind)
{
    return QString::fromLatin1(row(kind).symbol);
}

// Callers take the first entry as the choice for a new or resized widget, so no size may return an
// empty list and the order matters. The simple list is the full one without space and performance.
QList<WidgetKind> available(WidgetSize size, bool simple)
{
    switch (size) {
    case WidgetSize::small:
        return simple ? QList{WidgetKind::pemmo, WidgetKind::cleanable}
                      : QList{WidgetKind::pemmo, WidgetKind::space, WidgetKind::cleanable};
    case WidgetSize::medium:
        return simple ? QList{WidgetKind::advice} : QList{WidgetKind::advice, WidgetKind::performance};
    case WidgetSize::large:
        return simple ? QList{WidgetKind::overview} : QList{WidgetKind::overview, WidgetKind::performance};
    }
    return {};
}

// Each default must be in the full list of its size, or effectiveKind() would return a kind that
// size does not offer. It need not be the first entry: small defaults to space, while its list
// starts with pemmo.
WidgetKind defaultFor(WidgetSize size)
{
    switch (size) {
    case WidgetSize::small:
        return WidgetKind::space;
    case WidgetSize::medium:
        return WidgetKind::performance;
    case WidgetSize::large:
        return WidgetKind::overview;
    }
    return WidgetKind::space;
}

} // namespace WidgetKinds

// The origin is the lower-left corner with y growing upward, so QRectF's top() is the lower edge
// on screen and bottom() the upper one.
QRectF DesktopWidgetConfig::frame() const
{
    return {origin, WidgetSizes::windowSize(size)};
}

WidgetKind DesktopWidgetConfig::effectiveKind() const
{
    // Checked against the full list even in simple mode, so a kind chosen earlier stays when
    // simple mode is switched on. A kind that does not fit the size, such as overview on a small
    // widget, falls back to the default.
    if (kind && WidgetKinds::available(size, false).contains(*kind))
        return *kind;
    return WidgetKinds::defaultFor(size);
}

QList<NotchAction::Action> DesktopWidgetConfig::effectiveActions() const
{
    // Appending both defaults before the cut always leaves at least two entries. No choice gives
    // clean and checkup; a single checkup gives checkup and clean; two or more chosen ones keep
    // their first two. A default already chosen is not filtered out, so a single clean gives clean
    // twice.
    QList<NotchAction::Action> list = actions.value_or(QList<NotchAction::Action>{});
    list << NotchAction::clean << NotchAction::checkup;
    return list.mid(0, 2);
}

QJsonObject DesktopWidgetConfig::toJson() const
{
    // The id is written in upper case without braces, and the origin as a two-number array, x
    // first.
    QJsonObject object{
        {QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper()},
        {QStringLiteral("size"), WidgetSizes::rawValue(size)},
        {QStringLiteral("style"), WidgetStyles::rawValue(style)},
        {QStringLiteral("origin"), QJsonArray{origin.x(), origin.y()}},
    };
    // An unset list leaves the key out, while an empty one is written as an empty array. Both read
    // back as they were, which keeps a decoded widget equal to the saved one.
    if (actions) {
        QJsonArray list;
        for (NotchAction::Action action : *actions)
            list.append(NotchAction::rawValue(action));
        object.insert(QStringLiteral("actions"), list);
    }
    if (kind)
        object.insert(QStringLiteral("kind"), WidgetKinds::rawValue(*kind));
    return object;
}

std::optional<DesktopWidgetConfig> DesktopWidgetConfig::fromJson(const QJsonObject &object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue size = object.value(QStringLiteral("size"));
    const QJsonValue style = object.value(QStringLiteral("style"));
    const QJsonValue origin = object.value(QStringLiteral("origin"));
    // These four keys are required, and a value of another JSON type counts as missing.
    if (!id.isString() || !size.isString() || !style.isString() || !origin.isArray())
        return std::nullopt;
    DesktopWidgetConfig config;
    config.id = QUuid::fromString(id.toString());
    // Malformed text parses to the null id, so this covers both cases. The id is how a widget and
    // its window are found again.
    if (config.id.isNull())
        return std::nullopt;
    const std::optional<WidgetSize> parsedSize = WidgetSizes::fromRawValue(size.toString());
    if (!parsedSize)
        return std::nullopt;
    config.size = *parsedSize;
    config.style = WidgetStyles::fromString(style.toString());
    const QJsonArray point = origin.toArray();
    // Exactly two numbers are accepted; a longer array is refused, not cut.
    if (point.size() != 2 || !point.at(0).isDouble() || !point.at(1).isDouble())
        return std::nullopt;
    config.origin = {point.at(0).toDouble(), point.at(1).toDouble()};
    // The two optional keys: absent or null is no value.
    const QJsonValue list = object.value(QStringLiteral("actions"));
    if (!list.isUndefined() && !list.isNull()) {
        if (!list.isArray())
            return std::nullopt;
        QList<NotchAction::Action> actions;
        for (const QJsonValue &item : list.toArray()) {
            const std::optional<NotchAction::Action> action =
                item.isString() ? NotchAction::fromRawValue(item.toString()) : std::nullopt;
            // One unknown action refuses the widget; skipping it would shift later actions into
            // other button slots.
            if (!action)
                return std::nullopt;
            actions.append(*action);
        }
        config.actions = actions;
    }
    const QJsonValue kind = object.value(QStringLiteral("kind"));
    if (!kind.isUndefined() && !kind.isNull()) {
        // A kind that is present but unknown is an error, not a missing one: treating it as absent
        // would lose the stored choice at the next save.
        config.kind = kind.isString() ? WidgetKinds::fromRawValue(kind.toString()) : std::nullopt;
        if (!config.kind)
            return std::nullopt;
    }
    return config;
}

// An empty list becomes an empty array, which decodes to an empty list and not to none.
QByteArray DesktopWidgetConfig::encodeList(const QList<DesktopWidgetConfig> &configs)
{
    QJsonArray list;
    for (const DesktopWidgetConfig &config : configs)
        list.append(config.toJson());
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::optional<QList<DesktopWidgetConfig>> DesktopWidgetConfig::decodeList(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Empty bytes are a parse error too, so they give none.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<DesktopWidgetConfig> configs;
    for (const QJsonValue &item : document.array()) {
        if (!item.isObject())
            return std::nullopt;
        // All or nothing: a partial list would look valid, and saving it would erase the widgets
        // that were skipped.
        const std::optional<DesktopWidgetConfig> config = fromJson(item.toObject());
        if (!config)
            return std::nullopt;
        configs.append(*config);
    }
    return configs;
}
