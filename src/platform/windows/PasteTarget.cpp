#include "platform/windows/PasteTarget.h"

#include "platform/windows/X11Connection.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

PasteTarget *g_testing = nullptr;

constexpr xcb_keysym_t controlKey = 0xffe3; // Control_L
constexpr xcb_keysym_t vKey = 0x0076;       // v

} // namespace

PasteTarget &PasteTarget::shared()
{
    if (g_testing)
        return *g_testing;
    static X11PasteTarget host;
    return host;
}

void PasteTarget::setForTesting(PasteTarget *target)
{
    g_testing = target;
}

X11PasteTarget::X11PasteTarget(const QString &display)
{
    const X11Connection x11 = connectToX11(display);
    m_connection = x11.connection;
    m_root = x11.root;
    if (!m_connection)
        return;
    const xcb_query_extension_reply_t *test = xcb_get_extension_data(m_connection, &xcb_test_id);
    m_hasTest = test && test->present;
}

X11PasteTarget::~X11PasteTarget()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::uint32_t X11PasteTarget::atom(const char *name) const
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const std::uint32_t value = reply ? reply->atom : 0;
    std::free(reply);
    return value;
}

void X11PasteTarget::drain()
{
    // Errors of requests sent without a check (a window gone meanwhile) wait
    // in the queue; nobody else reads this connection.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
}

std::uint32_t X11PasteTarget::activeWindow()
{
    if (!m_connection)
        return 0;
    std::uint32_t window = 0;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(m_connection, 0, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr)) {
        if (reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4)
            window = *static_cast<std::uint32_t *>(xcb_get_property_value(reply));
        std::free(reply);
    }
    if (window == 0) {
        if (xcb_get_input_focus_reply_t *focus =
                xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)) {
            if (focus->focus > XCB_INPUT_FOCUS_POINTER_ROOT)
                window = focus->focus;
            std::free(focus);
        }
    }
    drain();
    return window;
}

void X11PasteTarget::activate(std::uint32_t window)
{
    if (!m_connection || window == 0)
        return;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // from a pager-like tool: the user asked
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    // Where no window manager answers the request, the focus is set directly.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    drain();
}

void X11PasteTarget::typePaste()
{
    if (!m_hasTest)
        return;
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
    if (!symbols)
        return;
    xcb_keycode_t *control = xcb_key_symbols_get_keycode(symbols, controlKey);
    xcb_keycode_t *v = xcb_key_symbols_get_keycode(symbols, vKey);
    if (control && v && control[0] && v[0]) {
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, control[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, v[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, v[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, control[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }
    std::free(control);
    std::free(v);
    xcb_key_symbols_free(symbols);
    drain();
}

} // namespace platform
