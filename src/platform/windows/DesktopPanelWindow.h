#pragma once

#include <QtGlobal>

namespace platform {

// Asks the window manager to keep a window of ours on the desktop: below
// the others (_NET_WM_STATE_BELOW), on every workspace (sticky), out of the
// task bar and the pager. Call after the window exists and before it is
// shown; nothing without an X display.
void keepOnDesktop(quintptr window);

// Whether the primary pointer button is held down now, asked of the display
// (a window of ours that lost the pointer midway through a drag never hears
// of the release); what the toolkit last saw where there is no X display.
bool primaryButtonDown();

} // namespace platform
