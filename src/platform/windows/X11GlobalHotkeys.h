#pragma once

#include "platform/windows/GlobalHotkeys.h"

#include <QHash>
#include <QList>
#include <QString>

class QSocketNotifier;
struct xcb_connection_t;
struct _XCBKeySymbols; // xcb_key_symbols_t

namespace platform {

// Global hot keys as passive key grabs on the X11 root window, through a
// connection of their own. Each combination is grabbed also with NumLock and
// CapsLock on, so the locks do not disable it; a grab another client already
// holds (BadAccess) refuses the whole combination.
class X11GlobalHotkeys final : public GlobalHotkeys
{
    Q_OBJECT
public:
    // Connects to `display` (empty: $DISPLAY).
    explicit X11GlobalHotkeys(const QString &display = QString(), QObject *parent = nullptr);
    ~X11GlobalHotkeys() override;

    bool isConnected() const { return m_connection != nullptr; }
    bool registerKey(quint32 id, quint32 keyCode, quint32 carbonMods) override;
    void unregisterKey(quint32 id) override;

private:
    struct Grab
    {
        quint8 keycode;
        quint16 modifiers;
    };
    // The grab with the lock variants; false (and nothing left grabbed) on refusal.
    bool grab(const Grab &grab);
    void ungrab(const Grab &grab);
    void readEvents();

    xcb_connection_t *m_connection = nullptr;
    _XCBKeySymbols *m_symbols = nullptr;
    quint32 m_root = 0;
    QSocketNotifier *m_notifier = nullptr;
    QHash<quint32, Grab> m_grabs; // by id
};

} // namespace platform
