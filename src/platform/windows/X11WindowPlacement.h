#pragma once

#include "platform/windows/WindowPlacement.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;
struct xcb_connection_t;

namespace platform {

// Window placement through the window manager's EWMH messages on a
// connection of its own: _NET_ACTIVE_WINDOW names the window,
// _NET_WM_STATE tells full-screen and maximized windows, _NET_FRAME_EXTENTS
// gives the decorations, and _NET_MOVERESIZE_WINDOW asks for the new
// geometry. A maximized window is unmaximized first and placed once the
// window manager has done so (its decorations may change with it). Without
// an X server there is never an active window.
class X11WindowPlacement final : public QObject, public WindowPlacement
{
    Q_OBJECT
public:
    // How long a placement waits for the window manager to unmaximize.
    static constexpr int kUnmaximizeWaitMs = 250;

    // Connects to `display` (empty: $DISPLAY) when first needed.
    explicit X11WindowPlacement(const QString &display = QString(), QObject *parent = nullptr);
    ~X11WindowPlacement() override;

    std::optional<Window> activeWindow() override;
    bool isFullScreen(Window window) override;
    void place(Window window, const QRect &frame) override;

private:
    bool connectToServer();
    quint32 atom(const char *name);
    QList<quint32> words(Window window, const char *property);
    void sendToRoot(Window window, const char *message, const quint32 (&data)[5]);
    // The window's _NET_WM_STATE and _NET_FRAME_EXTENTS, in one round trip.
    struct Facts
    {
        QList<quint32> state;
        QList<quint32> extents;
    };
    Facts facts(Window window);
    bool isMaximized(const QList<quint32> &state);
    void moveResize(Window window, const QRect &target, QList<quint32> extents);
    void readEvents();
    // Reads, on the next turn of the event loop, the events a reply brought
    // in with it: xcb queues them and the socket no longer says so.
    void readQueuedSoon();
    void endWait();

    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    QHash<QByteArray, quint32> m_atoms; // of this connection
    QSocketNotifier *m_notifier = nullptr;
    // The placement waiting for its window to be unmaximized.
    Window m_waiting = 0;
    QRect m_waitingFrame;
    QTimer m_waitEnd;
};

} // namespace platform
