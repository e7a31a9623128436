#pragma once

#include "platform/sensors/MachineFacts.h"

#include <QString>

// The one-line judgement of a battery's capacity, as the machine page, the
// battery care page and the troubleshooter show it.
namespace BatteryVerdict {

// "Capacity unavailable" without a capacity share, "Low capacity; consider
// service" below 80 %, otherwise "Capacity normal (estimated)".
QString capacityVerdict(const platform::BatteryFacts &battery);

} // namespace BatteryVerdict
