/*
 * Forwards to keepOnEveryWorkspace, asking for the stacking layer above ordinary windows.
 */
#include "platform/windows/LidOverlayStates.h"
#include "platform/windows/X11WindowStates.h"

namespace platform {

void keepAboveEverywhere(quintptr window)
{
    keepOnEveryWorkspace(window, StackLayer::above);
}

} // namespace platform
