#include "platform/windows/X11WindowStates.h"
#include "platform/windows/X11Connection.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb_ewmh.h>

namespace platform {

void keepOnEveryWorkspace(quintptr window, StackLayer layer)
{
    // Only an X11 window's id names a window on the display.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || window == 0)
        return;
    const X11Connection x11 = connectToX11({});
    if (!x11.connection)
        return;
    xcb_ewmh_connection_t ewmh{};
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(x11.connection, &ewmh), nullptr)) {
        xcb_disconnect(x11.connection);
        return;
    }
    const xcb_window_t id = xcb_window_t(window);
    // The toolkit keeps atoms it does not manage itself.
    xcb_atom_t states[] = {layer == StackLayer::above ? ewmh._NET_WM_STATE_ABOVE : ewmh._NET_WM_STATE_BELOW,
                           ewmh._NET_WM_STATE_STICKY, ewmh._NET_WM_STATE_SKIP_TASKBAR, ewmh._NET_WM_STATE_SKIP_PAGER};
    xcb_ewmh_set_wm_state(&ewmh, id, 4, states);
    xcb_ewmh_set_wm_desktop(&ewmh, id, 0xFFFFFFFF);
    // A round trip, so the properties are set before the toolkit shows the window.
    std::free(xcb_get_input_focus_reply(x11.connection, xcb_get_input_focus(x11.connection), nullptr));
    xcb_ewmh_connection_wipe(&ewmh);
    xcb_disconnect(x11.connection);
}

} // namespace platform
