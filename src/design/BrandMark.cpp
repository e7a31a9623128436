/*
 * Builds the mark as one path scaled to the given rectangle and fills it with a single colour. The
 * item's painting and the template drawing share the same flipped fill, differing only in colour.
 */
#include "design/BrandMark.h"

#include "design/Theme.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QtMath>
#include <cmath>

namespace {

QPointF unit(QPointF v)
{
    const double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : QPointF();
}

// A line towards the corner `p1` and a circular arc of `radius` turning into
// the direction of `p2`, like the tangent arcs of 2D drawing APIs.
void arcToPoint(QPainterPath &path, QPointF p1, QPointF p2, double radius)
{
    const QPointF p0 = path.currentPosition();
    const QPointF u1 = unit(p0 - p1);
    const QPointF u2 = unit(p2 - p1);
    const double cosTheta = std::clamp(u1.x() * u2.x() + u1.y() * u2.y(), -1.0, 1.0);
    const double theta = std::acos(cosTheta);
    // When both directions coincide or oppose each other there is no corner to round, and a theta
    // near 0 would make the division below blow up.
    if (theta < 1e-6 || std::abs(theta - M_PI) < 1e-6) {
        path.lineTo(p1);
        return;
    }
    // Distance from the corner to both tangent points. For a right angle and radius 10, d is 10
    // and the handle below about 5.52, the usual cubic approximation of a quarter circle.
    const double d = radius / std::tan(theta / 2);
    const QPointF t1 = p1 + u1 * d;
    const QPointF t2 = p1 + u2 * d;
    const double sweep = M_PI - theta;
    const double handle = 4.0 / 3.0 * std::tan(sweep / 4) * radius;
    path.lineTo(t1);
    path.cubicTo(t1 - u1 * handle, t2 - u2 * handle, t2);
}

} // namespace

BrandMark::BrandMark(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(Theme::shared(), &Theme::changed, this, [this] { update(); });
}

void BrandMark::setTint(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
    emit tintChanged();
}

QPainterPath BrandMark::path(const QRectF &rect)
{
    // The shorter side sets the scale, measured from the rectangle's left and top: 200 by 100
    // gives s = 100, not centred.
    const double s = std::min(rect.width(), rect.height());
    auto pt = [&](double a, double b) { return QPointF(rect.left() + a * s, rect.top() + b * s); };

    QPainterPath body;
    body.moveTo(pt(0.5, 0.12));
    // Each arc starts where the last one ended, so the corners must stay in this order; closing
    // the path draws the rest of the first edge.
    arcToPoint(body, pt(0.9, 0.12), pt(0.75, 0.86), 0.09 * s);
    arcToPoint(body, pt(0.75, 0.86), pt(0.25, 0.86), 0.13 * s);
    arcToPoint(body, pt(0.25, 0.86), pt(0.1, 0.12), 0.13 * s);
    arcToPoint(body, pt(0.1, 0.12), pt(0.9, 0.12), 0.09 * s);
    body.closeSubpath();

    QPainterPath wave;
    wave.moveTo(pt(0.12, 0.6));
    wave.cubicTo(pt(0.2, 0.5), pt(0.31, 0.5), pt(0.37, 0.58));
    wave.cubicTo(pt(0.44, 0.47), pt(0.56, 0.47), pt(0.63, 0.58));
    wave.cubicTo(pt(0.69, 0.5), pt(0.8, 0.5), pt(0.88, 0.6));
    QPainterPathStroker stroker;
    stroker.setWidth(0.075 * s);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Simplified first, since overlaps within the stroke's own outline would turn into gaps under
    // the odd-even rule.
    body.addPath(stroker.createStroke(wave).simplified());

    body.addEllipse(QRectF(pt(0.335, 0.25), QSizeF(0.1 * s, 0.11 * s)));
    body.addEllipse(QRectF(pt(0.565, 0.25), QSizeF(0.1 * s, 0.11 * s)));
    // Odd-even filling cuts the wave and the two ovals out of the body, while the wave's ends that
    // reach past its sides are painted.
    body.setFillRule(Qt::OddEvenFill);
    return body;
}

static void fillFlipped(QPainter *painter, const QRectF &rect, const QColor &color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The mark is drawn in y-up coordinates.
    painter->translate(0, rect.top() * 2 + rect.height());
    // Together with the shift this maps y to 2 * top + height - y: with top 10 and height 100, 10
    // becomes 110, so the mark stays inside the rectangle.
    painter->scale(1, -1);
    painter->fillPath(BrandMark::path(rect), color);
    painter->restore();
}

bool BrandMark::drawTemplate(QPainter *painter, const QRectF &rect)
{
    fillFlipped(painter, rect, Qt::black);
    return true;
}

void BrandMark::paint(QPainter *painter)
{
    // The accent is read at each paint, so the repaint on a theme change is enough to update an
    // untinted mark.
    const QColor color = m_tint.isValid() ? m_tint : Theme::palette(Theme::current()).accent;
    fillFlipped(painter, boundingRect(), color);
}

#include "moc_BrandMark.cpp"
