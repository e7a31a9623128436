#pragma once

#include "platform/windows/WindowList.h"
#include "widgets/DesktopWidgetConfig.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

// Where widgets stand: a 180-point grid on the widget screen, kept clear of
// one another and of other programs' desktop widgets. Every rectangle here is
// in points with y growing upward, as the stored origins are.
namespace WidgetPlacement {

inline constexpr double slotSize = 180;
inline constexpr double margin = 8;
// Blocking rectangles are shrunk by this on every side, so widgets may sit
// edge to edge.
inline constexpr double collisionShrink = 2;
inline constexpr double foreignMinimum = 100;

// What placement knows of the screen: its visible frame (none without a
// screen) and the other programs' widget windows on it.
struct Desk
{
    std::optional<QRectF> visibleFrame;
    QList<QRectF> foreign;
};

// The other programs' widget windows among `windows` (top-left origin, on a
// primary screen `primaryHeight` high): kept below the others, at least 100
// × 100, of another process (or of one that does not say), in list order.
QList<QRectF> occupiedRects(const QList<platform::ListedWindow> &windows, qint64 ownPid, double primaryHeight);

// The grid's top-left corner: through the corner of the first foreign window
// that meets the visible frame, at the grid lines nearest its left and top
// edges; else 8 points in from the frame's left and top.
QPointF gridAnchor(const QRectF &visible, const QList<QRectF> &foreign);

// The origin for a widget of `size`: the first free slot (column by column
// from the left, each from the top), or the free slot nearest `near` (ties to
// the earlier one); centred in the visible frame when none is free; (0, 0)
// without a screen.
QPointF freeOrigin(const Desk &desk, WidgetSize size, const QList<QRectF> &avoiding,
                   std::optional<QPointF> near = std::nullopt);

// The rectangle shrunk by the collision margin on every side.
QRectF shrunk(const QRectF &rect);

} // namespace WidgetPlacement
