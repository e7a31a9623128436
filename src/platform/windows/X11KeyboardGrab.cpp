#include "platform/windows/X11KeyboardGrab.h"

#include "platform/windows/X11Connection.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

namespace {

KeyboardGrab *g_installed = nullptr;

// A desktop that lets no program take the keyboard.
class RefusingKeyboardGrab final : public KeyboardGrab
{
public:
    bool grab() override { return false; }
    void release() override {}
    bool isHeld() const override { return false; }
};

} // namespace

KeyboardGrab &KeyboardGrab::shared()
{
    if (g_installed)
        return *g_installed;
    static KeyboardGrab *host = []() -> KeyboardGrab * {
        // Under Wayland an X11 grab would hold only the X11 programs'
        // keyboard: the others would still get every key.
        const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
                             || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        if (wayland || QGuiApplication::platformName() != QLatin1String("xcb"))
            return new RefusingKeyboardGrab;
        return new X11KeyboardGrab;
    }();
    return *host;
}

void KeyboardGrab::install(KeyboardGrab *grab)
{
    g_installed = grab;
}

X11KeyboardGrab::X11KeyboardGrab(const QString &display, QObject *parent)
    : QObject(parent)
    , m_display(display)
{
}

X11KeyboardGrab::~X11KeyboardGrab()
{
    release();
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11KeyboardGrab::connectToServer()
{
    if (m_connection)
        return !xcb_connection_has_error(m_connection);
    const X11Connection x11 = connectToX11(m_display);
    if (!x11.connection)
        return false;
    m_connection = x11.connection;
    m_root = x11.root;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11KeyboardGrab::dropEvents);
    return true;
}

bool X11KeyboardGrab::grab()
{
    if (m_held)
        return true;
    if (!connectToServer())
        return false;
    // One round trip: the server says at once whether the grab is ours.
    xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(
        m_connection,
        xcb_grab_keyboard(m_connection, 0, m_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    m_held = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return m_held;
}

void X11KeyboardGrab::release()
{
    if (!m_held)
        return;
    m_held = false;
    xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
    // Waits for the server to have it: the next key already reaches the
    // other programs.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    dropEvents();
}

void X11KeyboardGrab::dropEvents()
{
    if (!m_connection)
        return;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
    if (xcb_connection_has_error(m_connection)) {
        // The server went away: nothing is held any more.
        m_held = false;
        m_notifier->setEnabled(false);
    }
}

} // namespace platform

#include "moc_X11KeyboardGrab.cpp"
