#pragma once

#include <QList>

namespace platform {

// The programs that show windows on the desktop: the window manager's client
// list (_NET_CLIENT_LIST with each window's _NET_WM_PID), the program of the
// active window (_NET_ACTIVE_WINDOW), and the polite close of a program's
// windows (_NET_CLOSE_WINDOW, as the close button does, so the program may
// ask to save first). Without an X display none are listed. Callable from
// any thread: each call opens its own connection.
class WindowedPrograms
{
public:
    virtual ~WindowedPrograms() = default;
    // Process numbers owning at least one managed window, in the list's order.
    virtual QList<qint64> pids() const = 0;
    // The process of the active window; 0 when none is known.
    virtual qint64 activePid() const = 0;
    // Asks every window of `pid` to close; false when it has none.
    virtual bool closeWindows(qint64 pid) = 0;

    static WindowedPrograms &shared();
    // Takes no ownership; nullptr returns to the desktop's.
    static void setForTesting(WindowedPrograms *programs);
};

} // namespace platform
