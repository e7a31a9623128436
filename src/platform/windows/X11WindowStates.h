#pragma once

#include <QtGlobal>

namespace platform {

// Where a window of ours stands among the others.
enum class StackLayer { above, below };

// Asks the window manager to keep `window` above or below the others
// (_NET_WM_STATE_ABOVE or _NET_WM_STATE_BELOW), on every workspace (sticky),
// out of the task bar and the pager. On a window not yet mapped the window
// manager reads these when it maps it. Nothing without an X display or a
// window id.
void keepOnEveryWorkspace(quintptr window, StackLayer layer);

} // namespace platform
