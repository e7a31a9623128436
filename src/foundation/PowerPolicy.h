#pragma once

#include "foundation/PowerLevel.h"

// How often the background work runs at each power level: one table per
// user of the level, so every pace is written down once.
namespace PowerPolicy {

// Seconds between the system monitor's samples: while somebody watches its
// figures 2, 3, 4 by level; while the menu bar or a widget shows figures 5,
// 10, 15; otherwise 30 (60 at `minimal`).
double monitorInterval(PowerLevel level, bool watching, bool figuresNeeded);

// Seconds between clipboard polls: the instant recording mode 1, 1.5, 2 by
// level; any other mode 3, 4, 6.
double clipboardPollInterval(bool instantMode, PowerLevel level);

} // namespace PowerPolicy
