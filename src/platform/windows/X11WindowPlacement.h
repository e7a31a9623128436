#pragma once

#include "platform/windows/WindowPlacement.h"

#include <QList>
#include <QString>

struct xcb_connection_t;

namespace platform {

// Window placement through the window manager's EWMH messages on a
// connection of its own: _NET_ACTIVE_WINDOW names the window,
// _NET_WM_STATE tells full-screen and maximized windows, _NET_FRAME_EXTENTS
// gives the decorations, and _NET_MOVERESIZE_WINDOW asks for the new
// geometry. Without an X server there is never an active window.
class X11WindowPlacement final : public WindowPlacement
{
public:
    // Connects to `display` (empty: $DISPLAY) when first needed.
    explicit X11WindowPlacement(const QString &display = QString());
    ~X11WindowPlacement() override;

    std::optional<Window> activeWindow() override;
    bool isFullScreen(Window window) override;
    void place(Window window, const QRect &frame) override;

private:
    bool connectToServer();
    quint32 atom(const char *name);
    QList<quint32> words(Window window, const char *property);
    void sendToRoot(Window window, const char *message, const quint32 (&data)[5]);

    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
};

} // namespace platform
