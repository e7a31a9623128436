#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPointF>
#include <functional>

class QPainter;
class PemmoPen;

// The mascot's shared paints: the face ink, the custard and caramel
// gradients, the glass colours, and the soft shadow layer every canvas uses.
namespace PemmoPaints {

QColor ink();                       // #5B3A22
QColor blush();                     // #F2867A at 50 %
QColor glassBody(double opacity);   // #EAF3FB
QColor glassRim();                  // #D8E6F3
QColor glassOutline();              // #B9CBE0
QColor glassShadow(double opacity); // #7A8CA8
QColor withAlpha(const char *hex, double opacity);

// Three evenly spaced stops between `from` and `to` (unit coordinates).
QLinearGradient custard(QPointF from, QPointF to);
QLinearGradient caramel(QPointF from, QPointF to);
QLinearGradient gradient(std::initializer_list<const char *> stops, QPointF from, QPointF to);

// Draws `shapes` with a drop shadow of `color` under them: radius and
// offset are given in canvas units of the pen (the soft shadow layer of the
// drawings is radius 0.01 and offset (0, 0.006)). The shapes are drawn into a
// layer the size of the painter's device, its shadow blurred once, then both
// are composed onto the painter.
void shadowLayer(const PemmoPen &pen, const QColor &color, const std::function<void(const PemmoPen &)> &shapes,
                 double radius = 0.01, QPointF offset = QPointF(0, 0.006));
// The same for shapes drawn in another square (the big face uses its own
// side as the unit): `unit` is that unit's length in canvas pixels.
void shadowLayer(QPainter *painter, double unit, const QColor &color, const std::function<void(QPainter *)> &shapes,
                 double radius, QPointF offset);

} // namespace PemmoPaints
