#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

// A screen as window snapping sees it: its whole frame and the part windows
// may cover (without panels and docks).
struct SnapScreen
{
    QRectF frame;
    QRectF visible;
};

namespace SnapScreens {

// The desktop's screens in Qt's coordinates, the primary screen first.
QList<SnapScreen> desktop();

// Turns a rectangle between Qt's coordinates (origin top-left, y down) and
// the gesture's (y up, 0 at the primary screen's bottom edge), in either
// direction: y is mirrored about `primaryBottom`, the primary screen's
// bottom edge in Qt's coordinates; x is kept. A screen above the primary
// screen has y above its height in the gesture's coordinates, and a negative
// y in Qt's.
QRectF flipped(const QRectF &rect, double primaryBottom);
QPointF flipped(const QPointF &point, double primaryBottom);

} // namespace SnapScreens
