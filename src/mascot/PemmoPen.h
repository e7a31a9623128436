#pragma once

#include "mascot/PemmoAnchor.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

class QPainter;

// The drawing state of one mascot canvas: the painter, the unit length u, the
// origin of the unit square and the anchor in force. Shapes are given in
// unit coordinates of the reference drawing (x right, y down, 0…1 across
// the unit square); the pen maps them through the anchor onto the canvas, and
// every length (sizes, radii, line widths) scales by u × anchor scale.
class PemmoPen
{
public:
    PemmoPen(QPainter *painter, double unit, QPointF origin, PemmoAnchor anchor = {});
    // The pen of a canvas of `size`: u = min(W, H) / 1.4, the unit square centred.
    static PemmoPen forCanvas(QPainter *painter, QSizeF size);

    // The same canvas with another anchor.
    PemmoPen with(const PemmoAnchor &anchor) const { return PemmoPen(m_painter, m_unit, m_origin, anchor); }

    QPainter *painter() const { return m_painter; }
    double unit() const { return m_unit; }
    QPointF origin() const { return m_origin; }
    const PemmoAnchor &anchor() const { return m_anchor; }
    // Unit coordinates of the reference drawing to canvas coordinates.
    QTransform transform() const;
    QPointF map(QPointF p) const { return transform().map(p); }

    void fill(const QPainterPath &path, const QBrush &brush) const;
    // A round stroke (round caps, miter joins, limit 10) of `width` units.
    void stroke(const QPainterPath &path, const QColor &color, double width) const;
    // A plain stroke (flat caps) of `width` units.
    void strokePlain(const QPainterPath &path, const QColor &color, double width) const;
    void line(QPointF from, QPointF to, const QColor &color, double width) const;
    // A bold text of `size` units centred on `centre`.
    void text(const QString &text, QPointF centre, double size, const QColor &color, bool monospace = false) const;

    // Path helpers in unit coordinates.
    static QRectF centred(QPointF centre, double width, double height);
    static QPainterPath ellipse(QPointF centre, double width, double height);
    static QPainterPath roundedRect(QPointF centre, double width, double height, double radius);
    static QPainterPath polygon(std::initializer_list<QPointF> points);

private:
    QPainter *m_painter;
    double m_unit;
    QPointF m_origin;
    PemmoAnchor m_anchor;
};
