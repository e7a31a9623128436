/*
 * Draws one look's accessories over whatever the pen's painter already holds. paint() turns the
 * look into at most one routine, and that routine derives a pen for each anchor it needs, so its
 * coordinates count in that anchor's frame and may run past 1. Shapes inside shadowed() must use
 * the pen the lambda receives; the rest go straight onto the anchor's pen and cast no shadow.
 * Order is layering: a later shape covers an earlier one, so reordering calls changes the picture.
 * Nothing is kept between calls.
 */
#include "mascot/PemmoLookDecor.h"

#include "design/TextScale.h"
#include "mascot/PemmoPaints.h"
#include "mascot/PemmoPen.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor hex(const char *value, double opacity = 1.0)
{
    return PemmoPaints::withAlpha(value, opacity);
}

QPainterPath quad(QPointF from, QPointF control, QPointF to)
{
    QPainterPath path(from);
    path.quadTo(control, to);
    return path;
}

// With both controls at the same height the curve covers three quarters of the way to them: the
// headband's ends at y 0.47 and controls at 0.1 put its top at 0.1925.
QPainterPath cubic(QPointF from, QPointF c1, QPointF c2, QPointF to)
{
    QPainterPath path(from);
    path.cubicTo(c1, c2, to);
    return path;
}

// Accessories cast a soft black shadow.
void shadowed(const PemmoPen &pen, const std::function<void(const PemmoPen &)> &shapes)
{
    // QColor counts alpha from 0 to 255, unlike the 0 to 1 of hex(), so 38 is about 15 percent.
    PemmoPaints::shadowLayer(pen, QColor(0, 0, 0, 38), shapes);
}

// The user's text scale for drawn letters: never below 1, never above 1.4.
double letterScale()
{
    return TextScale::current();
}

} // namespace

void PemmoLookDecor::paint(const PemmoPen &pen, PemmoLook look, const PemmoAnchors &anchors)
{
    // There is no default branch, so a compiler that checks enum switches can point out a look
    // added without a routine here.
    switch (look.value()) {
    case PemmoLook::plain:
        break;
    case PemmoLook::commute:
        commute(pen, anchors);
        break;
    case PemmoLook::lunch:
        lunch(pen, anchors);
        break;
    case PemmoLook::slack:
        slack(pen, anchors);
        break;
    case PemmoLook::offWork:
        offWork(pen, anchors);
        break;
    case PemmoLook::sleep:
        sleep(pen, anchors);
        break;
    case PemmoLook::weekend:
        weekend(pen, anchors);
        break;
    case PemmoLook::nightOwl:
        nightOwl(pen, anchors);
        break;
    }
}

void PemmoLookDecor::commute(const PemmoPen &pen, const PemmoAnchors &a)
{
    const PemmoPen face = pen.with(a.face);
    const QColor tired = hex("#8C7BB8", 0.55);
    face.stroke(quad({0.38, 0.618}, {0.41, 0.638}, {0.44, 0.618}), tired, 0.012);
    face.stroke(quad({0.56, 0.618}, {0.59, 0.638}, {0.62, 0.618}), tired, 0.012);
    shadowed(face, [](const PemmoPen &p) {
        p.fill(PemmoPen::polygon({{0.478, 0.668}, {0.522, 0.668}, {0.514, 0.692}, {0.486, 0.692}}), hex("#2F3C6B"));
        // The lower piece starts on the knot's bottom edge, x 0.486 to 0.514 at y 0.692; move both
        // together or a gap opens.
        p.fill(PemmoPen::polygon({{0.486, 0.692}, {0.514, 0.692}, {0.532, 0.738}, {0.5, 0.762}, {0.468, 0.738}}),
               hex("#3B4A7A"));
    });
    const PemmoPen hand = pen.with(a.right);
    shadowed(hand, [](const PemmoPen &p) {
        p.fill(PemmoPen::polygon({{0.8, 0.585}, {0.95, 0.585}, {0.93, 0.765}, {0.82, 0.765}}), Qt::white);
        p.fill(PemmoPen::roundedRect({0.875, 0.575}, 0.17, 0.03, 0.012), PemmoPaints::ink());
    });
    // The corners follow the cup's taper: at y 0.64 the cup's left side has moved in from 0.8 to
    // about 0.806, and the band starts at 0.807. Reshaping the cup means recomputing these.
    hand.fill(PemmoPen::polygon({{0.807, 0.64}, {0.943, 0.64}, {0.937, 0.70}, {0.813, 0.70}}), hex("#C9965F"));
    const QColor steam = hex("#B08B6E", 0.5);
    // The two wisps mirror each other about x 0.875, the centre of the lid.
    hand.stroke(cubic({0.85, 0.545}, {0.88, 0.51}, {0.82, 0.48}, {0.85, 0.44}), steam, 0.012);
    hand.stroke(cubic({0.9, 0.545}, {0.87, 0.51}, {0.93, 0.48}, {0.9, 0.44}), steam, 0.012);
}

void PemmoLookDecor::lunch(const PemmoPen &pen, const PemmoAnchors &a)
{
    const PemmoPen face = pen.with(a.face);
    shadowed(face, [](const PemmoPen &p) {
        QPainterPath napkin(QPointF(0.38, 0.666));
        napkin.lineTo(0.62, 0.666);
        napkin.quadTo({0.58, 0.74}, {0.5, 0.765});
        napkin.quadTo({0.42, 0.74}, {0.38, 0.666});
        napkin.closeSubpath();
        p.fill(napkin, Qt::white);
        // A gingham check, clipped to the napkin.
        QPainter *painter = p.painter();
        // Drawing on the raw painter bypasses the pen, so its transform is combined in first. The
        // clip is read in the coordinates current when it is set, so it has to follow the
        // transform. restore() then removes transform, clip and brush for the shapes that come
        // next.
        painter->save();
        painter->setTransform(p.transform(), true);
        painter->setClipPath(napkin, Qt::IntersectClip);
        painter->setPen(Qt::NoPen);
        painter->setBrush(hex("#E0605A", 0.45));
        for (double x : {0.38, 0.42, 0.46, 0.5, 0.54, 0.58, 0.62})
            painter->drawRect(QRectF(x, 0.66, 0.02, 0.11));
        // Rows and columns share a translucent brush, so their crossings turn darker: two layers
        // of 0.45 cover about 0.70.
        for (double y : {0.676, 0.711, 0.746})
            painter->drawRect(QRectF(0.36, y, 0.3, 0.017));
        painter->restore();
    });
    face.fill(PemmoPen::ellipse({0.665, 0.6}, 0.022, 0.014), Qt::white);

    const PemmoPen hand = pen.with(a.right);
    // The sticks are drawn before the bowl and its filling, which then cover their lower ends.
    hand.line({0.8, 0.63}, {1.0, 0.44}, hex("#9C6B3F"), 0.014);
    hand.line({0.83, 0.64}, {1.03, 0.47}, hex("#9C6B3F"), 0.014);
    shadowed(hand, [](const PemmoPen &p) {
        p.fill(PemmoPen::ellipse({0.875, 0.675}, 0.2, 0.09), Qt::white);
        QPainterPath bowl(QPointF(0.765, 0.68));
        bowl.quadTo({0.875, 0.83}, {0.985, 0.68});
        bowl.closeSubpath();
        // The bowl's curve bottoms out at y 0.755, halfway between 0.68 and its control at 0.83,
        // so it shows about three quarters of the gradient.
        p.fill(bowl, PemmoPaints::gradient({"#EAF1FB", "#BFD3EE"}, {0.875, 0.68}, {0.875, 0.78}));
    });
}

void PemmoLookDecor::slack(const PemmoPen &pen, const PemmoAnchors &a)
{
    const PemmoPen hand = pen.with(a.right);
    // The rod's tip at x 1.12 is also where the line drops and where the hanging body and its tail
    // are centred, so they have to be moved together.
    hand.line({0.84, 0.72}, {1.12, 0.24}, hex("#8A5A3B"), 0.016);
    hand.line({1.12, 0.24}, {1.12, 0.56}, hex("#8A5A3B", 0.5), 0.005);
    shadowed(hand, [](const PemmoPen &p) {
        p.fill(PemmoPen::ellipse({1.12, 0.62}, 0.06, 0.11), hex("#F4A04A"));
        p.fill(PemmoPen::polygon({{1.12, 0.67}, {1.09, 0.71}, {1.15, 0.71}}), hex("#E88A30"));
    });
    hand.fill(PemmoPen::ellipse({0.86, 0.72}, 0.05, 0.05), hex("#6B6B6B"));
}

void PemmoLookDecor::offWork(const PemmoPen &pen, const PemmoAnchors &a)
{
    const PemmoPen hand = pen.with(a.left);
    shadowed(hand, [](const PemmoPen &p) {
        p.fill(PemmoPen::polygon({{0.03, 0.55}, {0.17, 0.55}, {0.155, 0.765}, {0.045, 0.765}}),
               PemmoPaints::gradient({"#F3DDBF", "#D9B48C"}, {0.1, 0.55}, {0.1, 0.76}));
        p.fill(PemmoPen::roundedRect({0.1, 0.545}, 0.16, 0.025, 0.01), Qt::white);
    });
    // The pearls follow the cup because its fill would otherwise hide them.
    for (QPointF pearl :
         {QPointF(0.07, 0.74), QPointF(0.1, 0.745), QPointF(0.13, 0.74), QPointF(0.085, 0.715), QPointF(0.118, 0.72)})
        hand.fill(PemmoPen::ellipse(pearl, 0.024, 0.024), hex("#4A2E1C"));
    hand.line({0.12, 0.54}, {0.16, 0.42}, hex("#F28AA6"), 0.022);
}

void PemmoLookDecor::sleep(const PemmoPen &pen, const PemmoAnchors &a)
{
    const PemmoPen head = pen.with(a.head);
    shadowed(head, [](const PemmoPen &p) {
        QPainterPath cap(QPointF(0.3, 0.255));
        cap.cubicTo({0.33, 0.15}, {0.44, 0.07}, {0.56, 0.06});
        cap.cubicTo({0.68, 0.05}, {0.8, 0.09}, {0.84, 0.17});
        cap.cubicTo({0.76, 0.14}, {0.7, 0.17}, {0.7, 0.235});
        cap.closeSubpath();
        p.fill(cap, PemmoPaints::gradient({"#8E9BE8", "#5C6BC0"}, {0.35, 0.08}, {0.75, 0.25}));
    });
    const QColor cream = hex("#F7F3EC");
    // This thick stroke runs over the cap's lower edge and the pompom over its tip near {0.84,
    // 0.17}, so both come after the cap.
    head.stroke(quad({0.27, 0.265}, {0.5, 0.22}, {0.73, 0.24}), cream, 0.055);
    const QPainterPath pompom = PemmoPen::ellipse({0.86, 0.18}, 0.09, 0.09);
    head.fill(pompom, cream);
    head.strokePlain(pompom, hex("#5C6BC0", 0.35), 0.006);
    const QColor letters = hex("#5C6BC0", 0.75);
    // Only the letter sizes grow with the text scale, not their places: at 1.4 the first goes from
    // 0.11 to 0.154.
    const double k = letterScale();
    head.text(QStringLiteral("z"), {0.9, 0.42}, 0.11 * k, letters);
    head.text(QStringLiteral("z"), {1.0, 0.31}, 0.085 * k, letters);
    head.text(QStringLiteral("z"), {1.08, 0.22}, 0.065 * k, letters);
}

void PemmoLookDecor::weekend(const PemmoPen &pen, const PemmoAnchors &a)
{
    const PemmoPen head = pen.with(a.head);
    shadowed(head, [](const PemmoPen &p) {
        p.fill(PemmoPen::ellipse({0.5, 0.255}, 0.7, 0.12), hex("#F0D58C"));
        // The crown peaks at y 0.1475, not at its control's 0.04, and stands on the brim's centre
        // line at 0.255.
        QPainterPath crown = quad({0.36, 0.255}, {0.5, 0.04}, {0.64, 0.255});
        crown.closeSubpath();
        p.fill(crown, hex("#E9C773"));
    });
    head.stroke(quad({0.375, 0.225}, {0.5, 0.2}, {0.625, 0.225}), hex("#E0605A"), 0.03);

    const PemmoPen face = pen.with(a.face);
    shadowed(face, [](const PemmoPen &p) {
        p.fill(PemmoPen::roundedRect({0.41, 0.585}, 0.12, 0.08, 0.03), hex("#2B2B33"));
        p.fill(PemmoPen::roundedRect({0.59, 0.585}, 0.12, 0.08, 0.03), hex("#2B2B33"));
    });
    // The bridge spans exactly the gap between the lenses: 0.12 wide and centred at 0.41 and 0.59,
    // they end at 0.47 and begin at 0.53.
    face.line({0.47, 0.575}, {0.53, 0.575}, hex("#2B2B33"), 0.012);

    const PemmoPen hand = pen.with(a.right);
    shadowed(hand, [](const PemmoPen &p) {
        p.fill(PemmoPen::ellipse({0.9, 0.68}, 0.16, 0.15), hex("#8A5A3B"));
        p.fill(PemmoPen::ellipse({0.9, 0.625}, 0.12, 0.04), hex("#FFF6E6"));
    });
    hand.line({0.91, 0.62}, {0.97, 0.5}, hex("#4FB3A9"), 0.016);
}

void PemmoLookDecor::nightOwl(const PemmoPen &pen, const PemmoAnchors &a)
{
    const PemmoPen head = pen.with(a.head);
    const QPainterPath band = cubic({0.25, 0.47}, {0.24, 0.1}, {0.76, 0.1}, {0.75, 0.47});
    // The same path is stroked twice, the second time narrower and in faint white, which leaves a
    // sheen along the middle. The ear cups come later to cover the band's ends.
    head.stroke(band, hex("#3A3F55"), 0.035);
    head.stroke(band, QColor(255, 255, 255, 46), 0.012);
    shadowed(head, [](const PemmoPen &p) {
        for (double x : {0.245, 0.755}) {
            p.fill(PemmoPen::roundedRect({x, 0.49}, 0.085, 0.14, 0.04), hex("#3A3F55"));
            p.fill(PemmoPen::roundedRect({x, 0.49}, 0.045, 0.09, 0.02), hex("#6EC6FF"));
        }
    });

    const PemmoPen hand = pen.with(a.right);
    shadowed(hand, [](const PemmoPen &p) {
        p.fill(PemmoPen::roundedRect({0.9, 0.66}, 0.2, 0.14, 0.02), hex("#2B2F3F"));
        p.fill(PemmoPen::roundedRect({0.9, 0.655}, 0.17, 0.1, 0.012), hex("#1D3B4F"));
    });
    // The text needs the screen beneath it, so it comes after the shadowed shapes. At the largest
    // scale its size is 0.077, still below the screen's height of 0.1.
    hand.text(QStringLiteral("</>"), {0.9, 0.655}, 0.055 * letterScale(), hex("#7FE0C2"), true);
    hand.line({0.79, 0.735}, {1.01, 0.735}, hex("#8A8FA8"), 0.014);
}
