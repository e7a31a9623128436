#pragma once

#include <QPointF>
#include <array>
#include <optional>

// The lid depth effect's geometry: the screen picture as a card standing on
// the hinge, leaning back as the lid closes, seen from an eye fixed in space.
// Pure computation in double precision; single precision only in the
// shader's uniforms.

// What the effect draws with, made from the settings at every frame.
struct LidDepthTuning
{
    double viewingDistance = 6;
    double recession = 1;
    double blurEvenness = 0;
    double dimReach = 0.5;
    double maxBlurRadius = 135;
    double maxDim = 1;
};

// Screen points, origin bottom-left, y up: bottom-left, bottom-right,
// top-right, top-left.
using LidCorners = std::array<QPointF, 4>;

struct LidDepthGeometry
{
    double maxSeparationDegrees = 88.0;

    LidCorners corners(double startAngle, double angle, double viewingDistance, double recession, double width,
                       double height) const;
};

struct LidBlurGradient
{
    double blurCurve = 1.6;
    double dimCurve = 0.7;
    double dimHingeFloor = 0.2;
};

// Everything one draw needs.
struct LidDrawParameters
{
    LidCorners corners;
    double blurStrength = 0;
    double dimStrength = 0;
    double blurEvenness = 0;
    double dimHingeFloor = 0.2;
    double dimReach = 0.5;
    double maxBlurRadius = 0;
    double maxDim = 0;
};

// A 3×3 matrix, column-major: m[column][row].
using LidMatrix = std::array<std::array<double, 3>, 3>;

namespace LidGeometry {

// The draw at `angle` with strength `progress` for a card that stood upright
// at `startAngle` on a screen `width` × `height` points.
LidDrawParameters drawParameters(const LidDepthTuning &tuning, const LidDepthGeometry &geometry,
                                 const LidBlurGradient &gradient, double startAngle, double progress, double angle,
                                 double width, double height);

// The square-to-quadrilateral mapping from picture points (origin
// bottom-left) of a `width` × `height` picture to homogeneous screen points.
LidMatrix projection(const LidCorners &corners, double width, double height);
// The inverse, or nothing for a degenerate matrix.
std::optional<LidMatrix> inverse(const LidMatrix &m);
// m × (x, y, 1), divided through.
QPointF apply(const LidMatrix &m, QPointF point);

} // namespace LidGeometry
