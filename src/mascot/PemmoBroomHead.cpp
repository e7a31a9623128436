#include "mascot/PemmoBroomHead.h"

QPainterPath PemmoBroomHead::outline(const QRectF &r)
{
    QPainterPath path(QPointF(r.left() + 0.2 * r.width(), r.top()));
    path.lineTo(r.right() - 0.2 * r.width(), r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    return path;
}

QPainterPath PemmoBroomHead::bristles(const QRectF &r)
{
    // Each bristle starts a quarter of the height down, drawn in from the
    // sides like the trapezoid, and ends on the bottom edge.
    QPainterPath path;
    for (double f : {0.2, 0.4, 0.6, 0.8}) {
        const double bottomX = r.left() + f * r.width();
        const double startX = r.left() + r.width() / 2 + (f - 0.5) * r.width() * 0.4 * 2;
        path.moveTo(startX, r.top() + 0.25 * r.height());
        path.lineTo(bottomX, r.bottom());
    }
    return path;
}
