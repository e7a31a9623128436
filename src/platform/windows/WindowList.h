#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace platform {

// One top-level window as the window manager describes it.
struct ListedWindow
{
    enum class Type { normal, desktop, dock, dialog, utility, other };

    quint32 id = 0;
    // The owning process (_NET_WM_PID); 0 when the window does not say.
    qint64 pid = 0;
    // On the root window, in pixels, origin at the top left of the screen.
    QRect geometry;
    Type type = Type::normal;
    // Kept below other windows (_NET_WM_STATE_BELOW): where desktop widgets sit.
    bool below = false;
    // Minimised or otherwise not shown (_NET_WM_STATE_HIDDEN).
    bool hidden = false;
    // On every workspace (sticky, or on workspace 0xFFFFFFFF), and left out
    // of the task bar and the pager.
    bool sticky = false;
    bool skipTaskbar = false;
    bool skipPager = false;
    // The class part of WM_CLASS ("Thunar", "org.gnome.Nautilus").
    QString windowClass;
};

// The window manager's windows (EWMH): the stacking list with each window's
// geometry, process, type and state, and the active window. Without an X
// display or a window manager that keeps the lists, there is no answer.
class WindowList
{
public:
    virtual ~WindowList() = default;
    // Bottom to top; none when the list cannot be had.
    virtual std::optional<QList<ListedWindow>> windows() const = 0;
    // The active window; none when no window is active (the desktop itself,
    // or no window manager to say).
    virtual std::optional<ListedWindow> activeWindow() const = 0;

    static WindowList &shared();
    // Takes no ownership; nullptr returns to the desktop's.
    static void setForTesting(WindowList *list);
};

} // namespace platform
