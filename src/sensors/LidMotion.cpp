/*
 * Keeps motion and strength bounded whatever the frame timing or angle.
 */
#include "sensors/LidMotion.h"

#include <algorithm>

void LidSpring::step(double target, double dt)
{
    const double f = frequency;
    velocity += dt * (f * f * (target - value) - 2 * f * velocity);
    value += dt * velocity;
}

namespace LidMotion {

double progress(double thresholdAngle, double blurSpan, double angle)
{
    // Threshold 90 and span 60 give 0.5 at 60 degrees.
    return std::clamp((thresholdAngle - angle) / std::max(blurSpan, 1.0), 0.0, 1.0);
}

FrameStep frameStep(double now, double lastFrameTime)
{
    // Equal or backward times still yield 1/240.
    const double dt = std::max(now - lastFrameTime, 1.0 / 240);
    return {dt, std::min(dt, 0.05)};
}

} // namespace LidMotion
