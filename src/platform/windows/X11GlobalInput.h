#pragma once

#include "platform/windows/GlobalInput.h"

#include <QSet>
#include <QString>

class QSocketNotifier;
struct xcb_connection_t;
struct _XCBKeySymbols;

namespace platform {

// The keys of the whole X11 desktop as XInput2 raw key events on the root
// window, through a connection of its own. Nothing is grabbed: the server
// sends raw events besides the normal ones, so every key still reaches the
// focused application. Modifier keys are followed from the same events.
class X11GlobalInput final : public GlobalInput
{
    Q_OBJECT
public:
    // Connects to `display` (empty: $DISPLAY) when first needed.
    explicit X11GlobalInput(const QString &display = QString(), QObject *parent = nullptr);
    ~X11GlobalInput() override;

    bool available() override;
    bool start() override;
    void stop() override;
    bool isWatching() const override { return m_watching; }
    QPointF pointer() override;

private:
    bool connectToServer();
    void disconnectFromServer();
    void readEvents();
    // Reads, on the next turn of the event loop, the events a reply brought
    // in with it: xcb queues them and the socket no longer says so.
    void readQueuedSoon();
    void keyChanged(quint8 keycode, bool pressed);

    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    quint8 m_opcode = 0; // XInputExtension's major opcode; 0: the server has no XInput2
    _XCBKeySymbols *m_symbols = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    bool m_watching = false;
    QSet<quint8> m_heldModifiers; // keycodes of the modifier keys down now
};

} // namespace platform
