/*
 * Paints the early stages as layered unit-coordinate shapes, with y growing downwards, and the two
 * later ones as just a plate. The look decides only whether the puddle has caramel and the glass a
 * spoon. Layers go from back to front, so the order of the calls within each painter matters. The
 * face is a separate call that has to come after the body, or the body would cover it.
 */
#include "mascot/PemmoStageBody.h"

#include "mascot/PemmoPaints.h"
#include "mascot/PemmoPen.h"
#include "mascot/PemmoSmallFace.h"

#include <QPainter>
#include <QPainterPath>

namespace {

bool caramelHidden(PemmoLook look)
{
    // Asleep or on the weekend the puddle has no caramel on top.
    return look == PemmoLook::sleep || look == PemmoLook::weekend;
}

} // namespace

void PemmoStageBody::paintBody(const PemmoPen &pen, PemmoStage stage, PemmoLook look)
{
    switch (stage.value()) {
    case PemmoStage::liquid:
        paintPuddle(pen, look);
        break;
    case PemmoStage::cup:
        paintGlass(pen, look);
        break;
    case PemmoStage::unmolding:
    case PemmoStage::done:
        paintPlate(pen);
        break;
    }
}

void PemmoStageBody::paintFace(const PemmoPen &pen, PemmoStage stage, PemmoMood mood, double blink, QPointF gaze)
{
    // The seven numbers fill the layout in order: both eye x, eye y, both blush x, blush y, mouth
    // y. The eye size is left at its default of 0.04.
    if (stage == PemmoStage::liquid)
        PemmoSmallFace::paint(pen, {0.44, 0.56, 0.69, 0.38, 0.62, 0.72, 0.725}, mood, blink, gaze);
    else if (stage == PemmoStage::cup)
        PemmoSmallFace::paint(pen, {0.45, 0.55, 0.585, 0.415, 0.585, 0.625, 0.62}, mood, blink, gaze);
}

void PemmoStageBody::paintPuddle(const PemmoPen &pen, PemmoLook look)
{
    // The outline starts at the left, runs over the top and returns along the bottom to (0.24,
    // 0.76), so closing it adds no visible edge.
    QPainterPath puddle(QPointF(0.24, 0.76));
    puddle.cubicTo({0.19, 0.73}, {0.26, 0.67}, {0.34, 0.66});
    puddle.cubicTo({0.38, 0.62}, {0.43, 0.585}, {0.5, 0.585});
    puddle.cubicTo({0.58, 0.585}, {0.63, 0.62}, {0.66, 0.655});
    puddle.cubicTo({0.71, 0.68}, {0.84, 0.70}, {0.8, 0.74});
    puddle.cubicTo({0.78, 0.77}, {0.72, 0.78}, {0.66, 0.775});
    puddle.cubicTo({0.58, 0.79}, {0.5, 0.77}, {0.42, 0.78});
    puddle.cubicTo({0.33, 0.79}, {0.26, 0.785}, {0.24, 0.76});
    puddle.closeSubpath();
    PemmoPaints::shadowLayer(pen, PemmoPaints::withAlpha("#C97B3D", 0.25), [&](const PemmoPen &layer) {
        layer.fill(puddle, PemmoPaints::custard({0.3, 0.58}, {0.7, 0.78}));
    });

    if (!caramelHidden(look)) {
        QPainterPath pool(QPointF(0.42, 0.615));
        pool.cubicTo({0.46, 0.59}, {0.56, 0.585}, {0.6, 0.61});
        pool.cubicTo({0.63, 0.625}, {0.6, 0.64}, {0.55, 0.64});
        pool.cubicTo({0.49, 0.645}, {0.4, 0.64}, {0.42, 0.615});
        pool.closeSubpath();
        pen.fill(pool, PemmoPaints::caramel({0.42, 0.6}, {0.6, 0.64}));
    }

    // Two droplets beside the puddle.
    const struct
    {
        QPointF centre;
        double r;
    } drops[] = {{{0.86, 0.765}, 0.03}, {{0.16, 0.775}, 0.022}};
    for (const auto &drop : drops) {
        const QPointF c = drop.centre;
        // The gradient reaches a full r above and below the centre, but the oval is only r tall,
        // so the drop shows just the middle half of it. For r = 0.03 the drop is 0.042 wide and
        // 0.03 tall.
        pen.fill(PemmoPen::ellipse(c, 1.4 * drop.r, drop.r),
                 PemmoPaints::custard({c.x(), c.y() - drop.r}, {c.x(), c.y() + drop.r}));
    }
}

void PemmoStageBody::paintGlass(const PemmoPen &pen, PemmoLook look)
{
    if (look == PemmoLook::plain) {
        // The spoon stands behind the glass.
        pen.line({0.56, 0.52}, {0.7, 0.3}, QColor(0xC9, 0xCE, 0xD6), 0.024);
        pen.fill(PemmoPen::ellipse({0.705, 0.29}, 0.05, 0.035), QColor(0xDD, 0xE1, 0xE7));
    }
    QPainterPath glass(QPointF(0.33, 0.44));
    glass.lineTo(0.67, 0.44);
    glass.lineTo(0.63, 0.75);
    glass.quadTo({0.5, 0.78}, {0.37, 0.75});
    glass.closeSubpath();
    PemmoPaints::shadowLayer(pen, PemmoPaints::glassShadow(0.25),
                             [&](const PemmoPen &layer) { layer.fill(glass, PemmoPaints::glassBody(0.85)); });

    // The filling keeps just inside the glass: at y = 0.51 the left wall is at about x = 0.339 and
    // the custard starts at 0.342.
    QPainterPath filling(QPointF(0.342, 0.51));
    filling.quadTo({0.5, 0.53}, {0.658, 0.51});
    filling.lineTo(0.627, 0.745);
    filling.quadTo({0.5, 0.772}, {0.373, 0.745});
    filling.closeSubpath();
    pen.fill(filling, PemmoPaints::custard({0.35, 0.5}, {0.65, 0.76}));
    // A caramel base at the bottom of the filling.
    QPainter *p = pen.painter();
    // The clip, the transform and the brush are set on the shared painter, so they are saved here
    // and restored before the rim is drawn; otherwise the rim would be clipped away.
    p->save();
    // The mapping is set before the clip because the filling path and the rectangle are both in
    // unit coordinates.
    p->setTransform(pen.transform(), true);
    p->setClipPath(filling, Qt::IntersectClip);
    p->setPen(Qt::NoPen);
    p->setBrush(PemmoPaints::caramel({0.4, 0.7}, {0.6, 0.76}));
    // The rectangle is larger than needed and the clip trims it to the filling's sides and curved
    // bottom, leaving caramel from 0.705 down to about 0.759.
    p->drawRect(QRectF(0.3, 0.705, 0.4, 0.1));
    p->restore();

    // The rim is as wide as the glass's top edge, 0.33 to 0.67, and is drawn after the body so
    // that it covers that straight edge.
    const QPainterPath rim = PemmoPen::ellipse({0.5, 0.44}, 0.34, 0.05);
    pen.fill(rim, PemmoPaints::glassRim());
    pen.strokePlain(rim, PemmoPaints::glassOutline(), 0.008);
    pen.line({0.36, 0.48}, {0.385, 0.7}, QColor(255, 255, 255, 191), 0.02);
}

void PemmoStageBody::paintPlate(const PemmoPen &pen)
{
    PemmoPaints::shadowLayer(pen, PemmoPaints::withAlpha("#A0602A", 0.2), [&](const PemmoPen &layer) {
        layer.fill(PemmoPen::ellipse({0.5, 0.765}, 0.84, 0.84 * 0.14), Qt::white);
    });
    // An inner ring at 0.86 of the plate's width (0.7224 of 0.84) marks where the flat middle
    // begins.
    pen.strokePlain(PemmoPen::ellipse({0.5, 0.765}, 0.7224, 0.0798), QColor(0xE8, 0xDC, 0xCB), 0.008);
}
