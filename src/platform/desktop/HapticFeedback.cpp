/*
 * Counts haptic requests in one atomic counter per pattern, so concurrent requests are not lost; a
 * reset clears the two counters one after the other, not as a single step.
 */
#include "platform/desktop/HapticFeedback.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<int> alignmentCount{0};
std::atomic<int> levelChangeCount{0};
} // namespace

void performHaptic(HapticPattern pattern)
{
    (pattern == HapticPattern::Alignment ? alignmentCount : levelChangeCount)++;
}

int hapticCount(HapticPattern pattern)
{
    return pattern == HapticPattern::Alignment ? alignmentCount.load() : levelChangeCount.load();
}

void resetHapticCounts()
{
    alignmentCount = 0;
    levelChangeCount = 0;
}

} // namespace platform
