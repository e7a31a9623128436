#pragma once

#include "foundation/NotchAction.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <optional>

// How large a widget is: its window covers whole cells of a 180-point grid.
enum class WidgetSize { small, medium, large };
// How a widget's card is drawn.
enum class WidgetStyle { glass, tinted };
// What a widget shows, in the order the gallery offers them.
enum class WidgetKind { pemmo, space, cleanable, advice, performance, overview };

namespace WidgetSizes {
const QList<WidgetSize> &allCases();
QString rawValue(WidgetSize size);
std::optional<WidgetSize> fromRawValue(const QString &raw);
QString title(WidgetSize size);
// 180 or 360 wide, 180 or 360 high, in points.
QSizeF windowSize(WidgetSize size);
} // namespace WidgetSizes

namespace WidgetStyles {
QString rawValue(WidgetStyle style);
// Lenient: exactly "glass" is glass, every other text is tinted.
WidgetStyle fromString(const QString &raw);
QString title(WidgetStyle style);
} // namespace WidgetStyles

namespace WidgetKinds {
const QList<WidgetKind> &allCases();
QString rawValue(WidgetKind kind);
std::optional<WidgetKind> fromRawValue(const QString &raw);
QString title(WidgetKind kind);
QString subtitle(WidgetKind kind);
QString symbol(WidgetKind kind);
// The kinds a widget of `size` may show, in the gallery's order; fewer in
// simple mode.
QList<WidgetKind> available(WidgetSize size, bool simple);
// What a widget of `size` shows when its kind is absent or not offered.
WidgetKind defaultFor(WidgetSize size);
} // namespace WidgetKinds

// One desktop widget. `origin` is the lower-left corner of its window in
// global screen points with y growing upward (the stored form's space).
struct DesktopWidgetConfig
{
    QUuid id;
    WidgetSize size = WidgetSize::small;
    WidgetStyle style = WidgetStyle::glass;
    QPointF origin;
    std::optional<QList<NotchAction::Action>> actions;
    std::optional<WidgetKind> kind;

    QRectF frame() const;
    WidgetKind effectiveKind() const;
    // Exactly two: the chosen ones, then clean and checkup, cut to two.
    QList<NotchAction::Action> effectiveActions() const;

    QJsonObject toJson() const;
    // None when the object breaks the stored form's rules.
    static std::optional<DesktopWidgetConfig> fromJson(const QJsonObject &object);

    // The whole list as the stored bytes (a compact JSON array), and back:
    // none when the bytes are not a JSON array or any element is unreadable.
    static QByteArray encodeList(const QList<DesktopWidgetConfig> &configs);
    static std::optional<QList<DesktopWidgetConfig>> decodeList(const QByteArray &bytes);

    friend bool operator==(const DesktopWidgetConfig &, const DesktopWidgetConfig &) = default;
};
