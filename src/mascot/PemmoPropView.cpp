/*
 * Draws the held tool with every length a fraction of the mascot size s. The setters skip equal
 * values, otherwise store, request a redraw and send one signal shared by the four properties.
 * Painting passes the stored state to a static function that needs no item; it saves the painter
 * and picks the tool, whose helper moves and turns the coordinates and then draws around a local
 * origin.
 */
#include "mascot/PemmoPropView.h"

#include "mascot/PemmoBroomHead.h"
#include "mascot/PemmoDrawNames.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kPropBrown(0x8A, 0x5A, 0x3B);

// Half the shorter side as radius makes the ends full half circles. The brush and the missing pen
// stay set on the painter, so callers must set their own before they draw on.
void capsule(QPainter *p, const QRectF &r, const QColor &color)
{
    const double radius = std::min(r.width(), r.height()) / 2;
    p->setPen(Qt::NoPen);
    p->setBrush(color);
    p->drawRoundedRect(r, radius, radius);
}

} // namespace

PemmoPropView::PemmoPropView(QQuickItem *parent)
    : PemmoEffectItem(parent)
{
}

QString PemmoPropView::prop() const
{
    switch (m_prop) {
    case PemmoProp::magnifier:
        return QStringLiteral("magnifier");
    case PemmoProp::broom:
        return QStringLiteral("broom");
    case PemmoProp::none:
        break;
    }
    return QStringLiteral("none");
}

void PemmoPropView::setProp(const QString &prop)
{
    // Compared after conversion, so two names for the same prop cause no redraw.
    const PemmoProp value = PemmoDrawNames::prop(prop);
    if (value == m_prop)
        return;
    m_prop = value;
    redraw();
    emit propChanged();
}

void PemmoPropView::setFacing(int facing)
{
    // Reduced to a pure sign, with 0 counting as 1, because the drawing multiplies offsets and
    // angles by it.
    const int value = facing < 0 ? -1 : 1;
    if (value == m_facing)
        return;
    m_facing = value;
    redraw();
    emit propChanged();
}

void PemmoPropView::setPeeking(bool peeking)
{
    if (peeking == m_peeking)
        return;
    m_peeking = peeking;
    redraw();
    emit propChanged();
}

void PemmoPropView::setSweep(double sweep)
{
    if (sweep == m_sweep)
        return;
    m_sweep = sweep;
    redraw();
    emit propChanged();
}

void PemmoPropView::paint(QPainter *painter)
{
    paintProp(painter, boundingRect().center(), mascotSize(), m_prop, m_facing, m_peeking, m_sweep);
}

void PemmoPropView::paintProp(QPainter *painter, QPointF centre, double s, PemmoProp prop, int facing, bool peeking,
                              double sweep)
{
    if (s <= 0)
        return;
    // The helpers leave their transform, pen and brush behind; this pair is what undoes them.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (prop == PemmoProp::magnifier)
        paintMagnifier(painter, centre, s, facing, peeking);
    else if (prop == PemmoProp::broom)
        paintBroom(painter, centre, s, facing, sweep);
    painter->restore();
}

void PemmoPropView::paintMagnifier(QPainter *p, QPointF centre, double s, int facing, bool peeking)
{
    // For s = 100 and facing 1 the lens centre lies at (33, 10) from the middle, or at (7.5, 7.5)
    // while peeking, where it is also drawn 1.15 times as large.
    const double k = peeking ? 0.075 : 0.33;
    const double j = peeking ? 0.075 : 0.1;
    p->translate(centre + QPointF(s * facing * k, s * j));
    const double scale = peeking ? 1.15 : 1.0;
    p->scale(scale, scale);
    p->rotate(-30.0 * facing);

    // The handle below the lens, then the lens over it.
    capsule(p, QRectF(-0.017 * s, 0.125 * s - 0.055 * s, 0.034 * s, 0.11 * s), kPropBrown);
    // The handle begins at 0.07 s, inside the ring's outer edge at 0.085 s, so no gap shows
    // between them.
    const double ring = 0.022 * s;
    const double r = 0.17 * s / 2;
    p->setBrush(QColor(255, 255, 255, 77));
    p->setPen(QPen(kPropBrown, ring));
    // A pen straddles its outline, so half the ring is taken off: for s = 100 the path radius is
    // 7.4 and the outer edge falls on 8.5.
    p->drawEllipse(QPointF(0, 0), r - ring / 2, r - ring / 2);
    p->save();
    p->translate(-0.035 * s, -0.02 * s);
    p->rotate(30);
    capsule(p, QRectF(-0.006 * s, -0.025 * s, 0.012 * s, 0.05 * s), QColor(255, 255, 255, 179));
    p->restore();
}

void PemmoPropView::paintBroom(QPainter *p, QPointF centre, double s, int facing, double sweep)
{
    // The broom (handle above head, 0.33 s tall) is centred, swung about its
    // top, then moved aside.
    const double handle = 0.24 * s;
    const double head = 0.09 * s;
    // For s = 100 and facing 1 this is (30, -10.5) from the centre; the unturned broom then has
    // its middle 0.06 s below the centre.
    const QPointF top = centre + QPointF(0.3 * s * facing, 0.06 * s - (handle + head) / 2);
    p->translate(top);
    // The resting lean carries the head outward on the facing side. The sweep is added without the
    // sign, so a positive one turns clockwise on either side.
    p->rotate(sweep - 22.0 * facing);
    capsule(p, QRectF(-0.015 * s, 0, 0.03 * s, handle), kPropBrown);
    // Starts where the handle ends, in the same turned coordinates, so both swing as one piece.
    const QRectF headRect(-0.07 * s, handle, 0.14 * s, head);
    p->setBrush(QColor(0xE9, 0xB6, 0x4F));
    p->setPen(QPen(QColor(0xB9, 0x82, 0x2F), 0.006 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->drawPath(PemmoBroomHead::outline(headRect));
    // Otherwise the bristle path would be filled with the head's colour as well as stroked.
    p->setBrush(Qt::NoBrush);
    p->drawPath(PemmoBroomHead::bristles(headRect));
}

#include "moc_PemmoPropView.cpp"
