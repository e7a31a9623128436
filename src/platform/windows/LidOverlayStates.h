#pragma once

#include <QtGlobal>

namespace platform {

// Asks the window manager to keep an overlay window of ours above the others
// (_NET_WM_STATE_ABOVE) on every workspace (sticky), out of the task bar and
// the pager. Above full-screen windows only as far as the window manager
// stacks "above" windows over them. Call after the window exists and before
// it is shown; nothing without an X display.
void keepAboveEverywhere(quintptr window);

} // namespace platform
