/*
 * Paints shapes given in unit coordinates onto a canvas. The unit, the origin and the anchor are
 * combined into one transform, which the fill and the two strokes add to the painter's own between
 * a save and a restore, so the caller's painter state survives each call. Lines and texts are
 * turned into paths and go through the same stroke and fill, so they scale alike. The static
 * helpers only build paths and touch no painter.
 */
#include "mascot/PemmoPen.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <algorithm>

PemmoPen::PemmoPen(QPainter *painter, double unit, QPointF origin, PemmoAnchor anchor)
    : m_painter(painter)
    , m_unit(unit)
    , m_origin(origin)
    , m_anchor(anchor)
{
}

PemmoPen PemmoPen::forCanvas(QPainter *painter, QSizeF size)
{
    // A canvas of 140 by 210 gives u = 100 and the origin (20, 55), so at least 0.2 u stays free
    // on each side.
    const double u = std::min(size.width(), size.height()) / 1.4;
    return PemmoPen(painter, u, QPointF((size.width() - u) / 2, (size.height() - u) / 2));
}

QTransform PemmoPen::transform() const
{
    // p -> origin + u * (dst + s * (p - src))
    const double k = m_unit * m_anchor.s;
    // The part of the formula that does not depend on p. With u = 100, origin (20, 20), s = 0.5,
    // src (0.5, 0.5) and dst (0.5, 0.6) the shift is (45, 55), and src lands on (70, 80), which is
    // where dst lies.
    const QPointF shift = m_origin + m_unit * (m_anchor.dst - m_anchor.s * m_anchor.src);
    return QTransform(k, 0, 0, k, shift.x(), shift.y());
}

void PemmoPen::fill(const QPainterPath &path, const QBrush &brush) const
{
    m_painter->save();
    // The flag combines this with the transform already set instead of replacing it.
    m_painter->setTransform(transform(), true);
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(brush);
    m_painter->drawPath(path);
    m_painter->restore();
}

void PemmoPen::stroke(const QPainterPath &path, const QColor &color, double width) const
{
    m_painter->save();
    m_painter->setTransform(transform(), true);
    // The width is in units because the pen is scaled with the path: 0.02 at u = 100 and anchor
    // scale 1 is 2 canvas pixels.
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    // Qt's default limit of 2 would bevel corners that this keeps pointed.
    pen.setMiterLimit(10);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(path);
    m_painter->restore();
}

void PemmoPen::strokePlain(const QPainterPath &path, const QColor &color, double width) const
{
    m_painter->save();
    m_painter->setTransform(transform(), true);
    // Flat caps stop exactly at the end points, where round ones reach half a width further.
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(path);
    m_painter->restore();
}

void PemmoPen::line(QPointF from, QPointF to, const QColor &color, double width) const
{
    QPainterPath path(from);
    path.lineTo(to);
    stroke(path, color, width);
}

void PemmoPen::text(const QString &text, QPointF centre, double size, const QColor &color, bool monospace) const
{
    // Glyphs are laid out at a large pixel size and scaled down to `size`
    // units, so small unit sizes keep their exact proportions.
    constexpr int kLayoutPixels = 200;
    QFont font;
    if (monospace) {
        font.setFamily(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
    }
    font.setBold(true);
    font.setPixelSize(kLayoutPixels);
    QPainterPath glyphs;
    glyphs.addText(0, 0, font, text);
    // Centring uses the box of the outlines and not the font's metrics, so the visible glyphs sit
    // on the centre. Text without outlines, such as blanks, draws nothing.
    const QRectF box = glyphs.boundingRect();
    if (box.isEmpty())
        return;
    const double k = size / kLayoutPixels;
    // The steps act on the glyphs in reverse order: box centre to zero, then scale, then move to
    // the target. A size of 0.1 gives k = 0.0005.
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.scale(k, k);
    place.translate(-box.center().x(), -box.center().y());
    fill(place.map(glyphs), color);
}

QRectF PemmoPen::centred(QPointF centre, double width, double height)
{
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

QPainterPath PemmoPen::ellipse(QPointF centre, double width, double height)
{
    QPainterPath path;
    path.addEllipse(centred(centre, width, height));
    return path;
}

QPainterPath PemmoPen::roundedRect(QPointF centre, double width, double height, double radius)
{
    QPainterPath path;
    path.addRoundedRect(centred(centre, width, height), radius, radius);
    return path;
}

QPainterPath PemmoPen::polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    path.closeSubpath();
    return path;
}
