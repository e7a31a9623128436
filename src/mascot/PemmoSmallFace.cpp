/*
 * Draws the face in unit coordinates, y growing downwards, as strokes and ovals sized from the
 * layout's eye size. The mood is tested first for proud arcs, then for closed lids, then for
 * narrowed eyes, and what remains gets round eyes with a highlight. Nothing is kept between calls.
 */
#include "mascot/PemmoSmallFace.h"

#include "mascot/PemmoPaints.h"
#include "mascot/PemmoPen.h"

#include <QPainterPath>

namespace {

constexpr double kStroke = 0.012;

QPainterPath quad(QPointF from, QPointF control, QPointF to)
{
    QPainterPath path(from);
    path.quadTo(control, to);
    return path;
}

} // namespace

bool PemmoSmallFace::eyesClosed(PemmoMood mood, double blink)
{
    if (mood == PemmoMood::sleepy)
        return true;
    if (mood == PemmoMood::proud || mood == PemmoMood::dizzy)
        return false;
    // Strictly above: a blink of exactly 0.6 still leaves the eyes open.
    return blink > 0.6;
}

void PemmoSmallFace::paint(const PemmoPen &pen, const Layout &l, PemmoMood mood, double blink, QPointF gaze)
{
    const double a = l.eyeSize;
    const QColor ink = PemmoPaints::ink();
    for (double x : {l.leftBlushX, l.rightBlushX})
        pen.fill(PemmoPen::ellipse({x, l.blushY}, 1.4 * a, 0.8 * a), PemmoPaints::blush());

    for (double eyeX : {l.leftEyeX, l.rightEyeX}) {
        // Only the eyes follow the gaze: (1, 1) shifts them 0.01 right and 0.008 down, while blush
        // and mouth stay put.
        const double x = eyeX + 0.01 * gaze.x();
        const double y = l.eyeY + 0.008 * gaze.y();
        if (mood == PemmoMood::proud) {
            // The control point lies above the ends, so the arc bends upwards; the closed lid
            // below has it underneath and sags.
            pen.stroke(quad({x - 0.55 * a, y + 0.006}, {x, y - 0.7 * a}, {x + 0.55 * a, y + 0.006}), ink, kStroke);
        } else if (eyesClosed(mood, blink)) {
            pen.stroke(quad({x - 0.55 * a, y}, {x, y + 0.45 * a}, {x + 0.55 * a, y}), ink, kStroke);
        } else if (mood == PemmoMood::focused) {
            pen.fill(PemmoPen::ellipse({x, y}, 1.05 * a, 0.6 * a), ink);
        } else {
            pen.fill(PemmoPen::ellipse({x, y}, a, 1.15 * a), ink);
            pen.fill(PemmoPen::ellipse({x + 0.15 * a, y - 0.25 * a}, 0.38 * a, 0.38 * a), Qt::white);
        }
    }
    pen.stroke(quad({0.5 - a / 2, l.mouthY}, {0.5, l.mouthY + a / 2}, {0.5 + a / 2, l.mouthY}), ink, kStroke);
}
