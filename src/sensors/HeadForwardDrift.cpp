/*
 * Keeps a reference pose while the head is steady and, once that pose is old enough, eases the yaw
 * offset toward the measured yaw.
 */
#include "sensors/HeadForwardDrift.h"

#include <algorithm>
#include <cmath>

void HeadForwardDrift::update(bool allowed, const HeadPose &pose, double limit, double maxCorrection)
{
    const double t = pose.timestamp;
    if (allowed && std::abs(pose.yaw) <= limit && std::abs(pose.roll) <= kMaxRoll) {
        // Stillness is measured against the reference pose, not the last sample, so a slow creep
        // past 2° starts the 8 s again.
        const bool still = previousTime && *previousTime < t && t - *previousTime < kMaxGap && candidate
                           && std::abs(pose.yaw - candidate->yaw) <= kStillness
                           && std::abs(pose.pitch - candidate->pitch) <= kStillness;
        if (still) {
            if (t - candidate->timestamp >= kSettle) {
                // Samples 0.04 s apart allow a step of 0.02°.
                const double step = (t - *previousTime) * kRate;
                yaw += std::clamp(pose.yaw - yaw, -step, step);
                const double bound = std::max(0.0, maxCorrection);
                yaw = std::clamp(yaw, -bound, bound);
            }
        } else {
            candidate = pose;
        }
    } else {
        candidate.reset();
    }
    previousTime = t;
}

void HeadForwardDrift::reset()
{
    yaw = 0;
    candidate.reset();
    previousTime.reset();
}
