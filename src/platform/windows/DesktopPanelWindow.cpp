#include "platform/windows/DesktopPanelWindow.h"
#include "platform/windows/X11Connection.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb_ewmh.h>

namespace platform {

void keepOnDesktop(quintptr window)
{
    // Only an X11 window's id names a window on the display.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const X11Connection x11 = connectToX11({});
    if (!x11.connection || window == 0)
        return;
    xcb_ewmh_connection_t ewmh{};
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(x11.connection, &ewmh), nullptr)) {
        xcb_disconnect(x11.connection);
        return;
    }
    const xcb_window_t id = xcb_window_t(window);
    // On a window not yet mapped the window manager reads these when it
    // maps it; the toolkit keeps atoms it does not manage itself.
    xcb_atom_t states[] = {ewmh._NET_WM_STATE_BELOW, ewmh._NET_WM_STATE_STICKY, ewmh._NET_WM_STATE_SKIP_TASKBAR,
                           ewmh._NET_WM_STATE_SKIP_PAGER};
    xcb_ewmh_set_wm_state(&ewmh, id, 4, states);
    xcb_ewmh_set_wm_desktop(&ewmh, id, 0xFFFFFFFF);
    // A round trip, so the properties are set before the toolkit shows the window.
    std::free(xcb_get_input_focus_reply(x11.connection, xcb_get_input_focus(x11.connection), nullptr));
    xcb_ewmh_connection_wipe(&ewmh);
    xcb_disconnect(x11.connection);
}

bool primaryButtonDown()
{
    const bool seen = QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return seen;
    const X11Connection x11 = connectToX11({});
    if (!x11.connection)
        return seen;
    xcb_query_pointer_reply_t *reply =
        xcb_query_pointer_reply(x11.connection, xcb_query_pointer(x11.connection, x11.root), nullptr);
    const bool down = reply ? (reply->mask & XCB_BUTTON_MASK_1) != 0 : seen;
    std::free(reply);
    xcb_disconnect(x11.connection);
    return down;
}

} // namespace platform
