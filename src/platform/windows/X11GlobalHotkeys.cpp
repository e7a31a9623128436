/*
 * Turns key presses grabbed on the root window into pressed signals carrying the id a caller
 * chose. registerKey translates the Mac key code and Carbon modifiers to an X11 keycode and mask,
 * grabs them and, on success, records them in m_grabs; readEvents looks up each press there.
 * Without a server m_connection stays null and registerKey refuses.
 */
#include "platform/windows/X11GlobalHotkeys.h"

#include "platform/windows/X11Connection.h"

#include "platform/windows/KeyTables.h"

#include <QSocketNotifier>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace platform {

namespace {

// Lock modifiers a grab must not depend on: CapsLock and (usually) NumLock.
constexpr quint16 kLockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

} // namespace

X11GlobalHotkeys::X11GlobalHotkeys(const QString &display, QObject *parent)
    : GlobalHotkeys(parent)
{
    const X11Connection x11 = connectToX11(display);
    if (!x11.connection)
        return;
    m_connection = x11.connection;
    m_root = x11.root;
    m_symbols = xcb_key_symbols_alloc(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11GlobalHotkeys::readEvents);
}

X11GlobalHotkeys::~X11GlobalHotkeys()
{
    if (!m_connection)
        return;
    // Grabs and symbols go while the connection is open, since both need it.
    for (const Grab &g : std::as_const(m_grabs))
        ungrab(g);
    xcb_flush(m_connection);
    xcb_key_symbols_free(m_symbols);
    xcb_disconnect(m_connection);
}

bool X11GlobalHotkeys::registerKey(quint32 id, quint32 keyCode, quint32 carbonMods)
{
    // An id in use is refused rather than replaced; unregister it first.
    if (!m_connection || m_grabs.contains(id))
        return false;
    const std::optional<quint32> keysym = keysymForMacKeyCode(keyCode);
    if (!keysym)
        return false;
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, *keysym);
    if (!codes)
        return false;
    // A keysym may sit on several keys; only the first keycode in the list, which ends with
    // XCB_NO_SYMBOL, is grabbed.
    const Grab g{codes[0], x11ModifiersForCarbon(carbonMods)};
    std::free(codes);
    if (g.keycode == XCB_NO_SYMBOL || !grab(g))
        return false;
    m_grabs.insert(id, g);
    return true;
}

void X11GlobalHotkeys::unregisterKey(quint32 id)
{
    const auto found = m_grabs.constFind(id);
    if (found == m_grabs.constEnd())
        return;
    ungrab(*found);
    m_grabs.erase(found);
    xcb_flush(m_connection);
}

bool X11GlobalHotkeys::grab(const Grab &g)
{
    // All four requests go out before the first check, so the answers cost about one wait instead
    // of four. Modifiers 0x04 (Control) are grabbed as 0x04, 0x06, 0x14 and 0x16.
    xcb_void_cookie_t cookies[std::size(kLockVariants)];
    for (size_t i = 0; i < std::size(kLockVariants); ++i)
        cookies[i] = xcb_grab_key_checked(m_connection, 1, m_root, g.modifiers | kLockVariants[i], g.keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // Any error refuses: BadAccess when another client holds the combination.
    bool refused = false;
    for (const xcb_void_cookie_t &cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    // Some variants may have been granted; the ungrab removes only this client's grabs.
    if (refused)
        ungrab(g);
    // The round trips may have queued key events the socket no longer announces.
    readEvents();
    return !refused;
}

void X11GlobalHotkeys::ungrab(const Grab &g)
{
    for (const quint16 lock : kLockVariants)
        xcb_ungrab_key(m_connection, g.keycode, m_root, g.modifiers | lock);
}

void X11GlobalHotkeys::readEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
            const auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
            // The lock bits are taken off again to match the stored mask: state 0x16 becomes 0x04.
            const quint16 mods = press->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
            // Ids are gathered first because a receiver may register or unregister keys, which
            // would change m_grabs during the walk.
            QList<quint32> ids;
            for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
                if (it->keycode == press->detail && it->modifiers == mods)
                    ids << it.key();
            }
            for (const quint32 id : ids)
                emit pressed(id);
        }
        std::free(event);
    }
}

} // namespace platform

#include "moc_X11GlobalHotkeys.cpp"
