#pragma once

#include <QRect>
#include <QtGlobal>
#include <optional>

namespace platform {

// The active window of the desktop and its placement, for window snapping.
// Main thread.
class WindowPlacement
{
public:
    using Window = quint32;

    virtual ~WindowPlacement() = default;

    // The window with the focus now (the window manager's active window);
    // none when no window is active or there is no desktop to ask.
    virtual std::optional<Window> activeWindow() = 0;
    // Whether the window covers its screen as a full-screen window.
    virtual bool isFullScreen(Window window) = 0;
    // Puts the window's outer frame, decorations included, on `frame` (in the
    // coordinates of Qt's screens, origin top-left): a maximized window is
    // unmaximized first, then it is moved, sized and moved again. What the
    // window refuses stays as it was; nothing is reported.
    virtual void place(Window window, const QRect &frame) = 0;

    // The X11 desktop's window manager (EWMH); tests install their own
    // (nullptr restores).
    static WindowPlacement &shared();
    static void install(WindowPlacement *placement);
};

} // namespace platform
