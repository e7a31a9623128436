#pragma once

namespace platform {

// The trackpad's haptic patterns. This desktop has no haptic performer: a
// request is counted and otherwise does nothing.
enum class HapticPattern { Alignment, LevelChange };

void performHaptic(HapticPattern pattern);

// How many patterns of each kind were asked for since start (for tests).
int hapticCount(HapticPattern pattern);
void resetHapticCounts();

} // namespace platform
