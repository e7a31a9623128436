/*
 * Draws the mascot's face with vector shapes in a unit square, so one set of fractions serves
 * every size. Both public layers save the painter, move it into that square with enter(), draw,
 * and restore it; the dessert must come first because the features lie on top of it. The gaze
 * becomes a small offset that is handed from the features to the eyes and the mouth, and the mood
 * then selects their shapes. Nothing is kept between calls, so the result depends only on the
 * arguments and the palette.
 */
#include "mascot/PemmoFacePainter.h"

#include "mascot/PemmoPaints.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kStroke = 0.014;

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// A corner of radius `r` at `corner` between the current point of `path`
// and `next`, as an arc tangent to both edges (a cubic close to the circle).
void roundCorner(QPainterPath &path, QPointF corner, QPointF next, double r)
{
    const QPointF from = path.currentPosition();
    // Unit vectors from the corner back along each edge. The corner must differ from both
    // neighbours, or the length divided by is zero.
    const QPointF a = (from - corner) / length(from - corner);
    const QPointF b = (next - corner) / length(next - corner);
    // Rounding can push the dot product just past 1 or -1, where acos gives NaN, hence the clamp.
    const double theta = std::acos(std::clamp(a.x() * b.x() + a.y() * b.y(), -1.0, 1.0));
    // Distance from the corner to where the arc touches each edge. At a right angle it equals r;
    // at the base's right corner, about 76 degrees with r 0.07, it is about 0.089, so the edge
    // must be at least that long.
    const double d = r / std::tan(theta / 2);
    const QPointF t1 = corner + a * d;
    const QPointF t2 = corner + b * d;
    const double sweep = M_PI - theta;
    // The usual cubic approximation of an arc, which turns by the supplement of the corner angle.
    // For a right angle the handle is about 0.552 r; the minus signs below point it from the
    // touching points towards the corner.
    const double handle = 4.0 / 3.0 * std::tan(sweep / 4) * r;
    path.lineTo(t1);
    path.cubicTo(t1 - a * handle, t2 - b * handle, t2);
}

// The curve reaches only halfway to its control point: with level ends and a control 0.02 lower,
// it dips 0.01. Choose controls twice as far out as the bend should go.
QPainterPath quad(QPointF from, QPointF control, QPointF to)
{
    QPainterPath path(from);
    path.quadTo(control, to);
    return path;
}

QPen inkPen(double width)
{
    return QPen(PemmoPaints::ink(), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Takes the full width and height, while drawEllipse wants radii, hence the halves.
void fillEllipse(QPainter *p, QPointF centre, double w, double h, const QColor &color)
{
    p->setPen(Qt::NoPen);
    p->setBrush(color);
    p->drawEllipse(centre, w / 2, h / 2);
}

void strokePath(QPainter *p, const QPainterPath &path, double width)
{
    p->setPen(inkPen(width));
    p->setBrush(Qt::NoBrush);
    p->drawPath(path);
}

// Place the painter in the face's square: (0, 0) its top-left, 1 its side.
void enter(QPainter *p, const QRectF &area)
{
    // Pen widths are scaled along with the shapes, so they are fractions of the side too. Callers
    // rule out an empty square first, because a zero scale cannot be inverted, and they save and
    // restore the painter around this.
    const QRectF sq = PemmoFacePainter::square(area);
    p->translate(sq.topLeft());
    p->scale(sq.width(), sq.width());
}

} // namespace

QRectF PemmoFacePainter::square(const QRectF &area)
{
    // An area of 200 by 100 gives a side of 100 that starts at x 50, leaving equal margins on the
    // left and right.
    const double s = std::min(area.width(), area.height());
    return QRectF(area.center().x() - s / 2, area.center().y() - s / 2, s, s);
}

// Starts in the middle of the base so that every corner, the two lower ones included, has a
// straight edge on both sides to round between. The last corner aims back at the start, and
// closing the path draws the remaining half of the base.
QPainterPath PemmoFacePainter::outline()
{
    // The dessert standing on its wide base, round at the corners.
    QPainterPath path(QPointF(0.5, 0.75));
    roundCorner(path, {0.83, 0.75}, {0.71, 0.26}, 0.07);
    roundCorner(path, {0.71, 0.26}, {0.29, 0.26}, 0.1);
    roundCorner(path, {0.29, 0.26}, {0.17, 0.75}, 0.1);
    roundCorner(path, {0.17, 0.75}, {0.5, 0.75}, 0.07);
    path.closeSubpath();
    return path;
}

void PemmoFacePainter::paint(QPainter *painter, const QRectF &area, const PemmoFaceState &state)
{
    paintDessert(painter, area);
    paintFeatures(painter, area, state);
}

void PemmoFacePainter::paintDessert(QPainter *painter, const QRectF &area)
{
    const double side = square(area).width();
    if (side <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    enter(painter, area);
    const QPainterPath body = outline();
    // The callback supplies the body's shape in a flat colour; the custard is then painted over
    // the same outline.
    PemmoPaints::shadowLayer(
        painter, side, PemmoPaints::withAlpha("#C97B3D", 0.25),
        [&](QPainter *p) {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(0xFF, 0xDD, 0x8A));
            p->drawPath(body);
        },
        0.012, QPointF(0, 0.008));
    painter->setPen(Qt::NoPen);
    painter->setBrush(PemmoPaints::custard({0.2, 0.3}, {0.85, 0.75}));
    painter->drawPath(body);

    // The caramel cap with its three drips, inside the body.
    QPainterPath cap(QPointF(0.2, 0.4));
    // The cap deliberately reaches past the body: its top is at 0.2 while the body begins at 0.26.
    // The clip below trims it to the rounded outline, so only the wavy lower edge needs exact
    // points.
    cap.lineTo(0.2, 0.2);
    cap.lineTo(0.8, 0.2);
    cap.lineTo(0.8, 0.4);
    cap.cubicTo({0.76, 0.5}, {0.68, 0.5}, {0.66, 0.42});
    cap.cubicTo({0.62, 0.54}, {0.5, 0.57}, {0.47, 0.43});
    cap.cubicTo({0.44, 0.49}, {0.36, 0.5}, {0.33, 0.42});
    cap.cubicTo({0.3, 0.47}, {0.23, 0.47}, {0.2, 0.4});
    cap.closeSubpath();
    // The inner save and restore confine the clip to the cap, so the highlights are drawn without
    // it.
    painter->save();
    painter->setClipPath(body);
    painter->setBrush(PemmoPaints::caramel({0.25, 0.2}, {0.75, 0.5}));
    painter->drawPath(cap);
    painter->restore();

    // Highlights on the cap and on the left side.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(255, 255, 255, 140), 0.022, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(QPointF(0.36, 0.29), QPointF(0.47, 0.285));
    painter->setPen(QPen(QColor(255, 255, 255, 153), 0.03, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(QPointF(0.255, 0.54), QPointF(0.23, 0.66));
    painter->restore();
}

void PemmoFacePainter::paintFeatures(QPainter *painter, const QRectF &area, const PemmoFaceState &state)
{
    if (square(area).width() <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    enter(painter, area);
    // The gaze shifts the whole face a little, the eyes a little more.
    const QPointF shift(0.008 * state.look.x(), 0.006 * state.look.y());

    // These moods deepen the cheeks from 0.45 to 0.62 opacity; position and size stay the same.
    const bool rosy =
        state.mood == PemmoMood::surprised || state.mood == PemmoMood::proud || state.mood == PemmoMood::dizzy;
    const QColor cheek = PemmoPaints::withAlpha("#F2867A", rosy ? 0.62 : 0.45);
    fillEllipse(painter, QPointF(0.35, 0.6425) + shift, 0.08, 0.045, cheek);
    fillEllipse(painter, QPointF(0.65, 0.6425) + shift, 0.08, 0.045, cheek);

    paintEyes(painter, state, shift);
    paintMouth(painter, state, QPointF(0.5, 0.64) + shift);
    painter->restore();
}

void PemmoFacePainter::paintEyes(QPainter *painter, const PemmoFaceState &state, QPointF shift)
{
    const double open = 1.0 - state.blink;
    for (int side = 0; side < 2; ++side) {
        // The shift already holds the whole face's move and the eyes add their own: a look of 1 to
        // the right moves the cheeks by 0.008 and the eyes by 0.02.
        const double cx = (side == 0 ? 0.41 : 0.59) + shift.x() + 0.012 * state.look.x();
        const double cy = 0.585 + shift.y() + 0.01 * state.look.y();
        // Ellipse eyes: width, height before the openness, half width when shut.
        double w = 0, h = 0, half = 0;
        switch (state.mood) {
        case PemmoMood::happy:
        case PemmoMood::worried:
            w = 0.05, h = 0.06, half = 0.025;
            break;
        case PemmoMood::focused:
            w = 0.052, h = 0.03, half = 0.026;
            break;
        case PemmoMood::surprised:
            w = 0.058, h = 0.074, half = 0.029;
            break;
        // Sleepy, proud and dizzy eyes are complete strokes. Their continue goes on to the next
        // eye, so blink, glint and brows do not apply to them.
        case PemmoMood::sleepy:
            strokePath(painter, quad({cx - 0.025, cy}, {cx, cy + 0.02}, {cx + 0.025, cy}), kStroke);
            continue;
        case PemmoMood::proud:
            strokePath(painter, quad({cx - 0.026, cy + 0.008}, {cx, cy - 0.032}, {cx + 0.026, cy + 0.008}), kStroke);
            continue;
        case PemmoMood::dizzy: {
            // Two full turns in 40 steps of 18 degrees, while the radius grows from 0 to 0.026.
            // Starting the second eye half a turn later keeps the two spirals from being copies of
            // each other.
            const double phase = side == 0 ? 0.0 : M_PI;
            QPainterPath spiral;
            for (int i = 0; i <= 40; ++i) {
                const double t = i / 40.0;
                const double angle = phase + 4 * M_PI * t;
                const QPointF p(cx + 0.026 * t * std::cos(angle), cy + 0.026 * t * std::sin(angle));
                if (i == 0)
                    spiral.moveTo(p);
                else
                    spiral.lineTo(p);
            }
            strokePath(painter, spiral, 0.01);
            continue;
        }
        }
        // Past a blink of 0.82 the lid is drawn as a curved line. A happy eye at openness 0.18
        // would be only 0.0108 high, thinner than the 0.014 stroke.
        if (open < 0.18) {
            strokePath(painter, quad({cx - half, cy}, {cx, cy + 0.012}, {cx + half, cy}), kStroke);
        } else {
            fillEllipse(painter, {cx, cy}, w, h * open, PemmoPaints::ink());
            if (open > 0.55) {
                // The glint grows with the eye, from 0.016 at width 0.05 to about 0.0186 for
                // surprised, and flattens with the lid so that it stays inside the ellipse.
                const double glint = 0.016 * (w / 0.05);
                fillEllipse(painter, {cx + 0.004 * state.look.x(), cy - 0.18 * h * open}, glint, glint * open,
                            QColor(255, 255, 255, 230));
            }
        }
        if (state.mood == PemmoMood::worried) {
            // The brows, raised at their inner ends.
            const double e = side == 0 ? 1.0 : -1.0;
            // e mirrors the brow: the outer end lies at 0.052 above the eye's centre and the inner
            // end at 0.07, for both eyes. It is drawn even while the eye is shut.
            painter->setPen(inkPen(0.011));
            painter->drawLine(QPointF(cx - 0.024 * e, cy - 0.052), QPointF(cx + 0.022 * e, cy - 0.07));
        }
    }
}

void PemmoFacePainter::paintMouth(QPainter *painter, const PemmoFaceState &state, QPointF m)
{
    const double mx = m.x(), my = m.y();
    const QColor tongue(0xF2, 0x86, 0x7A);
    const bool talking = state.talk > 0.05;
    // Sleepy and dizzy keep their own mouths while talking.
    if (talking && state.mood != PemmoMood::sleepy && state.mood != PemmoMood::dizzy) {
        // The fixed 0.008 keeps a barely open mouth visible; at talk 1 the height is 0.042. The
        // tongue appears above 0.4 and sinks as the mouth opens.
        fillEllipse(painter, {mx, my + 0.004}, 0.036, 0.034 * state.talk + 0.008, PemmoPaints::ink());
        if (state.talk > 0.4)
            fillEllipse(painter, {mx, my + 0.004 + 0.011 * state.talk}, 0.02, 0.01 * state.talk, tongue);
        // Leaving here keeps the mood's own mouth from being painted over the speaking one.
        return;
    }
    switch (state.mood) {
    case PemmoMood::happy:
        strokePath(painter, quad({mx - 0.025, my - 0.005}, {mx, my + 0.025}, {mx + 0.025, my - 0.005}), kStroke);
        break;
    case PemmoMood::focused:
        // The control point lies on the line between the ends, so this is a straight stroke.
        strokePath(painter, quad({mx - 0.016, my}, {mx, my}, {mx + 0.016, my}), kStroke);
        break;
    case PemmoMood::surprised:
        fillEllipse(painter, {mx, my + 0.004}, 0.03, 0.036, PemmoPaints::ink());
        break;
    case PemmoMood::sleepy:
        fillEllipse(painter, {mx, my + 0.002}, 0.018, 0.016, PemmoPaints::ink());
        break;
    case PemmoMood::proud: {
        QPainterPath grin = quad({mx - 0.034, my - 0.01}, {mx, my + 0.05}, {mx + 0.034, my - 0.01});
        // Closing adds the straight upper edge. The curve's lowest point is at my + 0.02, just
        // below the tongue's lower edge at my + 0.018.
        grin.closeSubpath();
        painter->setPen(Qt::NoPen);
        painter->setBrush(PemmoPaints::ink());
        painter->drawPath(grin);
        fillEllipse(painter, {mx, my + 0.012}, 0.026, 0.012, tongue);
        break;
    }
    case PemmoMood::worried:
        strokePath(painter, quad({mx - 0.024, my + 0.01}, {mx, my - 0.016}, {mx + 0.024, my + 0.01}), kStroke);
        break;
    case PemmoMood::dizzy: {
        QPainterPath wave(QPointF(mx - 0.03, my));
        wave.cubicTo({mx - 0.01, my - 0.022}, {mx + 0.01, my + 0.022}, {mx + 0.03, my});
        strokePath(painter, wave, kStroke);
        break;
    }
    }
}

QImage PemmoFacePainter::render(QSize size, const PemmoFaceState &state)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the fill must come before painting to make the
    // surroundings transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(&painter, QRectF(QPointF(0, 0), QSizeF(size)), state);
    return image;
}
