#pragma once

#include <QString>
#include <xcb/xcb.h>

namespace platform {

// A connection of our own to the X server, with the root window of the
// screen it names.
struct X11Connection
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
};

// Connects to `display` (empty: $DISPLAY) and finds its screen's root window;
// nothing (and no connection left open) where there is no such server or
// screen.
X11Connection connectToX11(const QString &display);

// The atom of `name` on `connection` (made when missing unless
// `onlyIfExists`); XCB_ATOM_NONE when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name, bool onlyIfExists = false);

} // namespace platform
