/*
 * Keeps a window at desktop level and reads the pointer button, asking the X server before
 * trusting the toolkit.
 */
#include "platform/windows/DesktopPanelWindow.h"
#include "platform/windows/X11Connection.h"
#include "platform/windows/X11WindowStates.h"

#include <QGuiApplication>
#include <cstdlib>

namespace platform {

void keepOnDesktop(quintptr window)
{
    keepOnEveryWorkspace(window, StackLayer::below);
}

bool primaryButtonDown()
{
    const bool seen = QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return seen;
    const X11Connection x11 = connectToX11({});
    if (!x11.connection)
        return seen;
    // The query names the root window, so the button state comes back wherever the pointer is.
    // Without a reply the toolkit's value stands.
    xcb_query_pointer_reply_t *reply =
        xcb_query_pointer_reply(x11.connection, xcb_query_pointer(x11.connection, x11.root), nullptr);
    const bool down = reply ? (reply->mask & XCB_BUTTON_MASK_1) != 0 : seen;
    std::free(reply);
    xcb_disconnect(x11.connection);
    return down;
}

} // namespace platform
