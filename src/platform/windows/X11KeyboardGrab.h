#pragma once

#include "platform/windows/KeyboardGrab.h"

#include <QObject>
#include <QString>

class QSocketNotifier;
struct xcb_connection_t;

namespace platform {

// The keyboard as an active X11 grab on the root window (XGrabKeyboard),
// through a connection of its own: the server then sends every key event to
// that connection, which drops them. Passive grabs of other clients (the
// desktop's shortcuts, media keys) do not fire meanwhile.
class X11KeyboardGrab final : public QObject, public KeyboardGrab
{
    Q_OBJECT
public:
    // Connects to `display` (empty: $DISPLAY) at the first grab.
    explicit X11KeyboardGrab(const QString &display = QString(), QObject *parent = nullptr);
    ~X11KeyboardGrab() override;

    bool grab() override;
    void release() override;
    bool isHeld() const override { return m_held; }

private:
    bool connectToServer();
    void dropEvents();

    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    QSocketNotifier *m_notifier = nullptr;
    bool m_held = false;
};

} // namespace platform
