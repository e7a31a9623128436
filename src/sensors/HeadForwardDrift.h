#pragma once

#include "sensors/HeadTracker.h"

#include <optional>

// The slow correction of the forward direction: while the head holds still
// near forward, the yaw offset follows it at no more than 0.5° per second of
// sample time, only after 8 s of stillness and never beyond a maximum.
struct HeadForwardDrift
{
    static constexpr double kRate = 0.5;      // degrees per second
    static constexpr double kSettle = 8.0;    // seconds of stillness first
    static constexpr double kStillness = 2.0; // degrees
    static constexpr double kMaxRoll = 10.0;  // degrees
    static constexpr double kMaxGap = 0.5;    // seconds

    double yaw = 0; // the offset subtracted from the measured yaw
    std::optional<HeadPose> candidate;
    std::optional<double> previousTime;

    void update(bool allowed, const HeadPose &pose, double limit, double maxCorrection);
    void reset();
};
