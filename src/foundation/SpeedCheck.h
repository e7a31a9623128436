#pragma once

#include <QString>
#include <functional>
#include <optional>

// The internet speed test as the features that offer it start it: the
// monitor's test, installed by the application at launch. Without one there
// is no test to run.
namespace SpeedCheck {

struct Reading
{
    double download = 0; // Mbit/s
    double upload = 0;   // Mbit/s
    double latency = 0;  // ms; 0 when not reported
    double rpm = 0;      // round trips a minute; 0 when not reported
    QString interface;   // empty when not reported
};

// Blocks for the whole test: called on a worker thread. None when the test
// could not run or gave no result.
using Runner = std::function<std::optional<Reading>()>;

// Main thread, at launch (tests install their own; an empty one removes it).
void install(Runner runner);
bool installed();
// Runs the installed test on the calling thread; none without one.
std::optional<Reading> run();

} // namespace SpeedCheck
