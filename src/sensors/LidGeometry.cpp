/*
 * Turns a lid angle into the quadrilateral the picture fills on the screen, and that quadrilateral
 * into a matrix. drawParameters() takes its corners from LidDepthGeometry::corners() and bends
 * progress into the blur and dim strengths. projection() maps picture points onto such corners,
 * inverse() turns the mapping round, and apply() runs a single point through either matrix.
 */
#include "sensors/LidGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

} // namespace

LidCorners LidDepthGeometry::corners(double startAngle, double angle, double viewingDistance, double recession,
                                     double width, double height) const
{
    const double w = width, h = height;
    // An angle above startAngle counts as no lean. From 90 down to 60 degrees, recession 1 leans
    // the card by 30; recession 4 would give 120 and is capped at 88.
    const double lean = radians(std::min(std::max(startAngle - angle, 0.0) * recession, maxSeparationDegrees));
    const double s = radians(startAngle), a = radians(angle);
    // The eye relative to the hinge: level with the picture's middle at startAngle and
    // viewingDistance heights in front of it. The current angle plays no part, so the eye stays
    // put as the lid moves.
    const double eyeA = viewingDistance * h + (h / 2) * std::cos(s);
    const double eyeB = (h / 2) * std::sin(s);
    const double y0 = eyeA * std::cos(a) + eyeB * std::sin(a);
    // y0 is the eye's foot on the current screen plane and d its distance from that plane; the
    // floor of h / 10 keeps d positive when the lid closes past the eye.
    const double d = std::max(eyeA * std::sin(a) - eyeB * std::cos(a), h / 10);
    // Perspective scale of the far edge: 1 without lean, which gives the full rectangle. For h =
    // 1000, viewingDistance 6, recession 1 and 90 to 60 degrees, d is about 4946, t about 0.908
    // and yTop about 1102.
    const double t = d / (d + h * std::sin(lean));
    const double yTop = y0 + (h * std::cos(lean) - y0) * t;
    return {QPointF(0, 0), QPointF(w, 0), QPointF(w / 2 + (w / 2) * t, yTop), QPointF(w / 2 - (w / 2) * t, yTop)};
}

namespace LidGeometry {

LidDrawParameters drawParameters(const LidDepthTuning &tuning, const LidDepthGeometry &geometry,
                                 const LidBlurGradient &gradient, double startAngle, double progress, double angle,
                                 double width, double height)
{
    // Clamped first, since pow() of a negative base with a fractional exponent is NaN.
    const double p = std::clamp(progress, 0.0, 1.0);
    LidDrawParameters draw;
    draw.corners = geometry.corners(startAngle, angle, tuning.viewingDistance, tuning.recession, width, height);
    // With the default curves, progress 0.5 gives blur 0.33 and dim 0.62, so dimming leads.
    draw.blurStrength = std::pow(p, gradient.blurCurve);
    draw.dimStrength = std::pow(p, gradient.dimCurve);
    draw.blurEvenness = tuning.blurEvenness;
    draw.dimHingeFloor = gradient.dimHingeFloor;
    draw.dimReach = tuning.dimReach;
    draw.maxBlurRadius = tuning.maxBlurRadius;
    draw.maxDim = tuning.maxDim;
    return draw;
}

LidMatrix projection(const LidCorners &c, double w, double h)
{
    // Zero for a parallelogram, where the mapping is affine and e1 and e2 stay 0.
    const QPointF g = c[0] - c[1] + c[2] - c[3];
    double e1 = 0, e2 = 0;
    if (std::abs(g.x()) > 1e-9 || std::abs(g.y()) > 1e-9) {
        const double den =
            (c[1].x() - c[2].x()) * (c[3].y() - c[2].y()) - (c[1].y() - c[2].y()) * (c[3].x() - c[2].x());
        if (std::abs(den) > 1e-12) {
            e1 = (g.x() * (c[3].y() - c[2].y()) - g.y() * (c[3].x() - c[2].x())) / den;
            e2 = ((c[1].x() - c[2].x()) * g.y() - (c[1].y() - c[2].y()) * g.x()) / den;
        }
    }
    // Dividing by w and h, which must not be zero, makes the matrix take picture points instead of
    // a unit square.
    const QPointF col0 = (c[1] - c[0] + e1 * c[1]) / w;
    const QPointF col1 = (c[3] - c[0] + e2 * c[3]) / h;
    return {{{col0.x(), col0.y(), e1 / w}, {col1.x(), col1.y(), e2 / h}, {c[0].x(), c[0].y(), 1}}};
}

std::optional<LidMatrix> inverse(const LidMatrix &m)
{
    // m[c][r]; work with a[r][c].
    const auto a = [&m](int r, int c) { return m[c][r]; };
    const double det = a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1))
                       - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0))
                       + a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
    // NaN passes the size comparison, so finiteness is tested separately.
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return std::nullopt;
    LidMatrix inv{};
    const auto set = [&inv](int r, int c, double v) { inv[c][r] = v; };
    set(0, 0, (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) / det);
    set(0, 1, (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) / det);
    set(0, 2, (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) / det);
    set(1, 0, (a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2)) / det);
    set(1, 1, (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) / det);
    set(1, 2, (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) / det);
    set(2, 0, (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0)) / det);
    set(2, 1, (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) / det);
    set(2, 2, (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) / det);
    return inv;
}

QPointF apply(const LidMatrix &m, QPointF p)
{
    const double x = m[0][0] * p.x() + m[1][0] * p.y() + m[2][0];
    const double y = m[0][1] * p.x() + m[1][1] * p.y() + m[2][1];
    const double z = m[0][2] * p.x() + m[1][2] * p.y() + m[2][2];
    return {x / z, y / z};
}

} // namespace LidGeometry
