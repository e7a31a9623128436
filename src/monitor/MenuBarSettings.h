#pragma once

#include "foundation/Setting.h"

// The menu bar item: whether it shows, how, and which metrics.
namespace MenuBarSettings {

inline const Setting<bool> menuBarEnabled{"menuBarEnabled", true};
// "ring" or another style of the item.
inline const Setting<QString> menuBarStyle{"menuBarStyle", QStringLiteral("ring")};
// Metric ids, comma separated, in the order chosen.
inline const Setting<QString> menuBarMetrics{"menuBarMetrics", QStringLiteral("cpu,gpu,memory")};

} // namespace MenuBarSettings
