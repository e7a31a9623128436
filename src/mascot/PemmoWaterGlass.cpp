/*
 * Draws a glass of water from two nested cup shapes, a highlight and an outline, all scaled from
 * one size. paint() only passes the item's centre and size to the static paintGlass(), which needs
 * no item and can draw with any painter. Later shapes cover earlier ones, so the drawing order
 * matters: water, translucent glass, outline, glint.
 */
#include "mascot/PemmoWaterGlass.h"

#include "mascot/PemmoPaints.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// A rectangle with only its lower corners rounded.
QPainterPath cup(const QRectF &r, double radius)
{
    QPainterPath path(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - radius);
    // The corner itself is the control point of the curve, which leaves one side `radius` before
    // the corner and meets the next `radius` after it.
    path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    path.lineTo(r.left() + radius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    path.closeSubpath();
    return path;
}

} // namespace

PemmoWaterGlass::PemmoWaterGlass(QQuickItem *parent)
    : PemmoEffectItem(parent)
{
    setImplicitSize(20, 24);
}

void PemmoWaterGlass::paint(QPainter *painter)
{
    paintGlass(painter, boundingRect().center(), mascotSize());
}

void PemmoWaterGlass::paintGlass(QPainter *painter, QPointF centre, double s)
{
    if (s <= 0)
        return;
    const double gw = 0.12 * s;
    const double gh = 0.16 * s;
    const QRectF glass(centre.x() - gw / 2, centre.y() - gh / 2, gw, gh);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    PemmoPaints::shadowLayer(
        painter, 1.0, QColor(0, 0, 0, 31),
        [&](QPainter *p) {
            // The water is centred, with 0.07 of the glass width free on each side and 0.06 below.
            // At size 100 the glass is 12 × 16 and the water 10.32 × 9.92.
            const QRectF water(glass.center().x() - 0.43 * gw, glass.bottom() - 0.06 * gw - 0.62 * gh, 0.86 * gw,
                               0.62 * gh);
            p->setPen(Qt::NoPen);
            p->setBrush(PemmoPaints::withAlpha("#6EC6FF", 0.75));
            p->drawPath(cup(water, 0.22 * gw));
            // The glass, its outline drawn inside the edge.
            const double line = std::max(0.01 * s, 1.5);
            p->setBrush(QColor(255, 255, 255, 89));
            p->drawPath(cup(glass, 0.26 * gw));
            p->setPen(QPen(PemmoPaints::glassOutline(), line));
            p->setBrush(Qt::NoBrush);
            // A stroke is centred on its path, so the path moves in by half the line width and its
            // radius shrinks as much. At size 100 the line is 1.5 wide and the inset 0.75; above
            // size 150 the line grows with the glass.
            p->drawPath(cup(glass.adjusted(line / 2, line / 2, -line / 2, -line / 2), 0.26 * gw - line / 2));
            const QRectF glint(glass.left() + 0.16 * gw, glass.top() + 0.1 * gh, 0.1 * gw, 0.45 * gh);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(255, 255, 255, 204));
            p->drawRoundedRect(glint, glint.width() / 2, glint.width() / 2);
        },
        2.0, QPointF(0, 1));
    painter->restore();
}

#include "moc_PemmoWaterGlass.cpp"
