#pragma once

// How the drawn lid angle follows the sensor, and how strong the effect is
// at an angle. Pure computation in double precision.

// A critically damped spring, one semi-implicit Euler step at a time.
struct LidSpring
{
    double value = 0;      // degrees
    double velocity = 0;   // degrees per second
    double frequency = 16; // radians per second

    void step(double target, double dt);
};

namespace LidMotion {

// The strength at `angle`: 0 at and above the threshold, 1 `blurSpan`
// degrees below it (a span below 1 counts as 1).
double progress(double thresholdAngle, double blurSpan, double angle);

// One display frame's time steps: the frame's own (at least 1/240 s) and the
// spring's (that, at most 0.05 s).
struct FrameStep
{
    double dt;
    double springDt;
};
FrameStep frameStep(double now, double lastFrameTime);

} // namespace LidMotion
