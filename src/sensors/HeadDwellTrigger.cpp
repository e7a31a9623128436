/*
 * Counts dwell by sample times alone, so no timer runs and a silent sensor never switches it.
 */
#include "sensors/HeadDwellTrigger.h"

bool HeadDwellTrigger::update(double value, double t)
{
    if (previousTime && !(t > *previousTime && t - *previousTime <= kMaxGap))
        since.reset();
    previousTime = t;
    // With threshold 35 and hysteresis 8 it turns on above 35 and off below 27; values between
    // keep the state.
    const bool crosses = isActive ? value < threshold - hysteresis : value > threshold;
    if (!crosses) {
        since.reset();
        return false;
    }
    if (!since)
        since = t;
    if (t - *since < (isActive ? exitDwell : enterDwell))
        return false;
    isActive = !isActive;
    since.reset();
    return true;
}

void HeadDwellTrigger::reset()
{
    isActive = false;
    since.reset();
    previousTime.reset();
}
