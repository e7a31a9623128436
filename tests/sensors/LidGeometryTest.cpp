#include "sensors/LidGeometry.h"
#include "sensors/LidMotion.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kW = 1512, kH = 982;

void expectNear(QPointF a, QPointF b, double tolerance = 1e-6)
{
    EXPECT_NEAR(a.x(), b.x(), tolerance);
    EXPECT_NEAR(a.y(), b.y(), tolerance);
}

// The card's lean seen in its top edge: the top edge's half width over the
// screen's is t(h), so sin L = d (1 / t − 1) / h.
TEST(LidGeometryTest, CornersAreTheScreensAtAndAboveTheStartAngle)
{
    const LidDepthGeometry geometry;
    for (double angle : {90.0, 100.0, 135.0}) {
        const LidCorners c = geometry.corners(90, angle, 6, 1, kW, kH);
        expectNear(c[0], {0, 0});
        expectNear(c[1], {kW, 0});
        expectNear(c[2], {kW, kH});
        expectNear(c[3], {0, kH});
    }
    EXPECT_EQ(LidMotion::progress(90, 60, 90), 0);
    EXPECT_EQ(LidMotion::progress(90, 60, 120), 0);
    EXPECT_EQ(LidMotion::progress(90, 60, 30), 1);
    EXPECT_EQ(LidMotion::progress(90, 60, 60), 0.5);
}

TEST(LidGeometryTest, TheCardLeansBackByRecessionTimesTheClosingUpTo88Degrees)
{
    const LidDepthGeometry geometry;
    // Recession 0 never leans: the top edge keeps its width (t = 1).
    const LidCorners still = geometry.corners(90, 40, 6, 0, kW, kH);
    EXPECT_NEAR(still[2].x() - still[3].x(), kW, 1e-9);
    // With the defaults, 10° below the threshold the top edge draws in.
    const LidCorners leaned = geometry.corners(90, 80, 6, 1, kW, kH);
    EXPECT_LT(leaned[2].x() - leaned[3].x(), kW);
    EXPECT_NEAR(leaned[2].x() + leaned[3].x(), kW, 1e-9); // symmetric
    expectNear(leaned[0], {0, 0});                        // the hinge never moves
    expectNear(leaned[1], {kW, 0});
    // However large the recession, the lean stops at 88°: 30 × 10 and 300 × 10
    // give the same corners.
    const LidCorners a = geometry.corners(90, 80, 6, 30, kW, kH);
    const LidCorners b = geometry.corners(90, 80, 6, 300, kW, kH);
    for (int i = 0; i < 4; ++i)
        expectNear(a[i], b[i]);
}

TEST(LidGeometryTest, TheEyeIsNeverCloserThanATenthOfTheScreenHeight)
{
    // Lid nearly shut with the eye right at the screen: A sin a − B cos a
    // goes below h/10 and is held there, so t = (h/10) / (h/10 + h sin L).
    const LidDepthGeometry geometry;
    const double lean = 88 * std::numbers::pi / 180;
    const LidCorners c = geometry.corners(90, 1, 0, 10, kW, kH);
    const double t = 0.1 / (0.1 + std::sin(lean));
    EXPECT_NEAR(c[2].x() - c[3].x(), kW * t, 1e-6);
}

TEST(LidGeometryTest, TheSpringStepIsClampedToItsRange)
{
    struct Case
    {
        double gap, dt, springDt;
    };
    const Case cases[] = {
        {0.5, 0.5, 0.05}, {0.001, 1.0 / 240, 1.0 / 240}, {0.02, 0.02, 0.02}, {-1, 1.0 / 240, 1.0 / 240}};
    for (const Case &c : cases) {
        const LidMotion::FrameStep step = LidMotion::frameStep(10 + c.gap, 10);
        EXPECT_NEAR(step.dt, c.dt, 1e-9) << c.gap;
        EXPECT_NEAR(step.springDt, c.springDt, 1e-9) << c.gap;
    }
    // One semi-implicit Euler step: velocity first, then value with it.
    LidSpring spring{80, 0, 16};
    spring.step(90, 0.05);
    EXPECT_DOUBLE_EQ(spring.velocity, 0.05 * 256 * 10);
    EXPECT_DOUBLE_EQ(spring.value, 80 + 0.05 * spring.velocity);
}

TEST(LidGeometryTest, ABlurSpanBelowOneActsAsOne)
{
    EXPECT_EQ(LidMotion::progress(90, 0.2, 89.5), 0.5);
    EXPECT_EQ(LidMotion::progress(90, 0, 89), 1);
}

TEST(LidGeometryTest, TheProjectionMapsThePictureCornersOntoTheQuad)
{
    const LidCorners quad = LidDepthGeometry().corners(90, 70, 6, 1, kW, kH);
    const LidMatrix m = LidGeometry::projection(quad, kW, kH);
    const QPointF picture[] = {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
    for (int i = 0; i < 4; ++i)
        expectNear(LidGeometry::apply(m, picture[i]), quad[i], 1e-6);
    const std::optional<LidMatrix> inverse = LidGeometry::inverse(m);
    ASSERT_TRUE(inverse);
    expectNear(LidGeometry::apply(*inverse, quad[2]), picture[2], 1e-6);
    // A quad with no area has no inverse.
    const LidCorners flat{QPointF(0, 0), QPointF(kW, 0), QPointF(kW, 0), QPointF(0, 0)};
    EXPECT_FALSE(LidGeometry::inverse(LidGeometry::projection(flat, kW, kH)));
}

TEST(LidGeometryTest, TheDrawShapesStrengthByTheGradientsCurves)
{
    const LidDrawParameters draw =
        LidGeometry::drawParameters({}, LidDepthGeometry(), LidBlurGradient(), 90, 0.5, 60, kW, kH);
    EXPECT_DOUBLE_EQ(draw.blurStrength, std::pow(0.5, 1.6));
    EXPECT_DOUBLE_EQ(draw.dimStrength, std::pow(0.5, 0.7));
    EXPECT_EQ(draw.dimHingeFloor, 0.2);
    EXPECT_EQ(LidGeometry::drawParameters({}, {}, {}, 90, 3, 60, kW, kH).blurStrength, 1);
}

} // namespace
