#pragma once

#include <optional>

// A switch that turns on once a value has stayed above its threshold for the
// enter dwell, and off once it has stayed below threshold − hysteresis for
// the exit dwell. A gap of more than 0.5 s between updates, or time going
// backwards, starts the count again.
struct HeadDwellTrigger
{
    static constexpr double kMaxGap = 0.5;

    HeadDwellTrigger(double threshold, double enterDwell, double hysteresis, double exitDwell)
        : threshold(threshold)
        , enterDwell(enterDwell)
        , hysteresis(hysteresis)
        , exitDwell(exitDwell)
    {
    }

    double threshold = 0;
    double enterDwell = 0;
    double hysteresis = 0;
    double exitDwell = 0;
    bool isActive = false;
    std::optional<double> since;        // sample time the current crossing began
    std::optional<double> previousTime; // time of the previous update

    // Feeds `value` at sample time `t`; true when `isActive` switched.
    bool update(double value, double t);
    // Inactive, no count; the parameters stay.
    void reset();
};
