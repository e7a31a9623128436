/*
 * Switches the window manager's blur behind a window by setting or deleting one property on it.
 * The request goes over Qt's own X connection, which is borrowed and must not be closed here.
 * Support is looked up again on each call, so a change of window manager is noticed at the next
 * one.
 */
#include "platform/windows/WindowBlurBehind.h"

#include "platform/windows/X11Connection.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>

namespace platform {

namespace {

// Whether the root window's _NET_SUPPORTED lists `atom`.
bool supported(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t atom)
{
    const xcb_atom_t list = internAtom(connection, "_NET_SUPPORTED", true);
    if (list == XCB_ATOM_NONE || atom == XCB_ATOM_NONE)
        return false;
    // The length counts 4-byte units, so up to 4096 atoms are read.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, root, list, XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
    // The length is in bytes: 240 bytes hold 60 atoms. A missing property gives 0, and the answer
    // is false.
    const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = atoms[i] == atom;
    std::free(reply);
    return found;
}

} // namespace

bool setWindowBlurBehind(QWindow &window, int radius)
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t blur = internAtom(connection, "_KDE_NET_WM_BLUR_BEHIND_REGION");
    if (!screen || !supported(connection, screen->root, blur))
        return false;
    // winId() creates the native window if there is none yet.
    const xcb_window_t id = xcb_window_t(window.winId());
    if (radius > 0)
        // An empty region: the whole window.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, blur, XCB_ATOM_CARDINAL, 32, 0, nullptr);
    else
        xcb_delete_property(connection, id, blur);
    xcb_flush(connection);
    // True means the request was sent, not that blur is visible.
    return true;
}

} // namespace platform
