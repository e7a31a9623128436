/*
 * Opens a short-lived X connection, asks who owns the compositing selection and closes it again;
 * each failed step counts as no compositor.
 */
#include "platform/windows/Compositing.h"

#include "platform/windows/X11Connection.h"

#include <cstdlib>
#include <cstring>

bool platform::compositingActive(const QString &display)
{
    const X11Connection x11 = connectToX11(display);
    if (!x11.connection)
        return false;
    static const char kName[] = "_NET_WM_CM_S0";
    // The 1 means "only if it exists": a name the server has never seen yields XCB_ATOM_NONE and
    // is not created.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        x11.connection, xcb_intern_atom(x11.connection, 1, uint16_t(std::strlen(kName)), kName), nullptr);
    bool owned = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(x11.connection, xcb_get_selection_owner(x11.connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
    }
    std::free(atom);
    xcb_disconnect(x11.connection);
    return owned;
}
