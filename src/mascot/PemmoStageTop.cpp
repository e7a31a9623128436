/*
 * Draws the mould in unit coordinates for the one stage that has it and returns at once for the
 * others. A resting look gets a small upright mould; any other look gets the large tilted one with
 * two lift marks.
 */
#include "mascot/PemmoStageTop.h"

#include "mascot/PemmoPaints.h"
#include "mascot/PemmoPen.h"

#include <QPainter>
#include <QPainterPath>

void PemmoStageTop::paint(const PemmoPen &pen, PemmoStage stage, PemmoLook look)
{
    if (stage != PemmoStage::unmolding)
        return;
    if (look == PemmoLook::sleep || look == PemmoLook::weekend) {
        const QPainterPath mould = PemmoPen::polygon({{0.04, 0.6}, {0.16, 0.6}, {0.15, 0.75}, {0.05, 0.75}});
        PemmoPaints::shadowLayer(pen, PemmoPaints::glassShadow(0.2), [&](const PemmoPen &layer) {
            layer.fill(mould, PemmoPaints::glassBody(0.9));
            layer.strokePlain(mould, PemmoPaints::glassOutline(), 0.007);
        });
        return;
    }
    // The mould upside down, being lifted off the dessert and tilted.
    const QPainterPath mould = PemmoPen::polygon({{0.31, 0.43}, {0.69, 0.43}, {0.645, 0.13}, {0.355, 0.13}});
    PemmoPaints::shadowLayer(pen, PemmoPaints::glassShadow(0.25), [&](const PemmoPen &layer) {
        QTransform tilt;
        // Qt applies these steps to a point in reverse order: move the pivot to the origin, turn,
        // move back. The centre of the opening at (0.5, 0.43) therefore stays fixed, and the
        // negative angle leans the mould to the left: its top centre goes from x = 0.5 to about
        // 0.469.
        tilt.translate(0.5, 0.43);
        tilt.rotate(-6);
        tilt.translate(-0.5, -0.43);
        QPainter *p = layer.painter();
        p->save();
        // The tilt is in unit coordinates: it goes before the pen's mapping,
        // and the shapes are then drawn with a pen of unit 1.
        p->setTransform(tilt * layer.transform(), true);
        const PemmoPen unitPen(p, 1.0, QPointF(0, 0));
        unitPen.fill(mould, PemmoPaints::glassBody(0.55));
        unitPen.strokePlain(mould, PemmoPaints::glassOutline(), 0.008);
        unitPen.fill(PemmoPen::ellipse({0.5, 0.43}, 0.38, 0.05), PemmoPaints::withAlpha("#D8E6F3", 0.7));
        unitPen.line({0.37, 0.38}, {0.39, 0.18}, QColor(255, 255, 255, 204), 0.02);
        p->restore();
    });
    const QColor lift = PemmoPaints::withAlpha("#C9A27E", 0.5);
    // The lift marks use the outer pen, so they stay upright beside the tilted mould.
    pen.line({0.28, 0.2}, {0.28, 0.1}, lift, 0.012);
    pen.line({0.72, 0.2}, {0.72, 0.1}, lift, 0.012);
}
