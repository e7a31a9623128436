/*
 * Maps a pointer offset to a snap target, and a target to its rectangle and symbol name. The order
 * of the enum carries the logic: sector numbers, raw values and symbol table positions are the
 * same numbers, so they must be changed together.
 */
#include "tools/SnapAction.h"

#include <cmath>
#include <numbers>

std::optional<SnapAction> SnapAction::fromRawValue(int raw)
{
    if (raw < 0 || raw > int(maximize))
        return std::nullopt;
    return SnapAction(Id(raw));
}

std::optional<SnapAction> SnapAction::fromOffset(double dx, double dy, double radius)
{
    if (std::hypot(dx, dy) < radius)
        return std::nullopt;
    // std::round takes halves away from zero; the sector number is kept
    // positive (-1 is bottomRight, -4 and 4 are both left).
    const long k = std::lround(std::atan2(dy, dx) / (std::numbers::pi / 4));
    // The remainder keeps the sign in C++, so 8 is added before the second one. Straight down
    // gives -90°, k = -2, then 6, which is bottom.
    return SnapAction(Id(((k % 8) + 8) % 8));
}

QRectF SnapAction::frame(const QRectF &v) const
{
    const double w = v.width(), h = v.height();
    // With y growing upwards the top half starts at midY: in a 1000 by 800 frame at the origin,
    // topRight is x 500, y 400, 500 by 400.
    const double midX = v.x() + w / 2, midY = v.y() + h / 2;
    switch (m_id) {
    case right:
        return {midX, v.y(), w / 2, h};
    case topRight:
        return {midX, midY, w / 2, h / 2};
    case top:
        return {v.x(), midY, w, h / 2};
    case topLeft:
        return {v.x(), midY, w / 2, h / 2};
    case left:
        return {v.x(), v.y(), w / 2, h};
    case bottomLeft:
        return {v.x(), v.y(), w / 2, h / 2};
    case bottom:
        return {v.x(), v.y(), w, h / 2};
    case bottomRight:
        return {midX, v.y(), w / 2, h / 2};
    case maximize:
        return v;
    }
    return v;
}

QString SnapAction::symbol() const
{
    // Indexed by the enum value, so the entries must stay in enum order, with maximize last.
    static const char *const symbols[] = {
        "rectangle.righthalf.filled",     "rectangle.inset.topright.filled",    "rectangle.tophalf.filled",
        "rectangle.inset.topleft.filled", "rectangle.lefthalf.filled",          "rectangle.inset.bottomleft.filled",
        "rectangle.bottomhalf.filled",    "rectangle.inset.bottomright.filled", "rectangle.fill",
    };
    return QString::fromLatin1(symbols[int(m_id)]);
}
