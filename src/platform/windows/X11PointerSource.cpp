/*
 * Reports the pointer's place and the left button by asking the server, and presses, releases,
 * drags and Escape from events on the same connection. connectToServer checks the extensions and
 * builds the object; setWatching and setDragWatching choose which raw events arrive, and
 * readEvents turns them into signals. The asking methods block for a reply, then post one
 * readEvents for whatever was queued meanwhile. A new owner of the drag selection raises
 * m_changeCount.
 */
#include "platform/windows/X11PointerSource.h"
#include "platform/windows/NativePixels.h"
#include "platform/windows/X11Connection.h"

#include <xcb/xcb_keysyms.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kEscapeKeysym = 0xff1b;

} // namespace

X11PointerSource *X11PointerSource::connectToServer()
{
    const platform::X11Connection x11 = platform::connectToX11(QString());
    if (!x11.connection)
        return nullptr;
    // Both replies belong to xcb and live as long as the connection, so they are not freed and can
    // still be read after the source is built.
    const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(x11.connection, &xcb_input_id);
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(x11.connection, &xcb_xfixes_id);
    if (!xinput || !xinput->present || !xfixes || !xfixes->present) {
        xcb_disconnect(x11.connection);
        return nullptr;
    }
    // Each extension expects the client to state its version before other requests; the answers
    // themselves are not used.
    free(xcb_input_xi_query_version_reply(x11.connection, xcb_input_xi_query_version(x11.connection, 2, 2), nullptr));
    free(xcb_xfixes_query_version_reply(x11.connection, xcb_xfixes_query_version(x11.connection, 5, 0), nullptr));
    auto *source = new X11PointerSource(x11);
    // These may follow the constructor, which connects the notifier: no event is read until the
    // event loop runs.
    source->m_xinputOpcode = xinput->major_opcode;
    source->m_xfixesEventBase = xfixes->first_event;
    return source;
}

X11PointerSource::X11PointerSource(platform::X11Connection x11)
    : m_x11(x11)
{
    m_dndSelection = platform::internAtom(m_x11.connection, "XdndSelection");
    m_typeList = platform::internAtom(m_x11.connection, "XdndTypeList");
    m_uriList = platform::internAtom(m_x11.connection, "text/uri-list");
    if (xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_x11.connection)) {
        if (xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, kEscapeKeysym)) {
            // readEvents compares raw keycodes, so the keysym is turned into one here; only the
            // first key bearing it counts.
            m_escape = codes[0];
            free(codes);
        }
        xcb_key_symbols_free(symbols);
    }
    // A drag source takes this selection when a drag begins, so the owner change tells of a drag
    // without watching any window.
    xcb_xfixes_select_selection_input(m_x11.connection, m_x11.root, m_dndSelection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    xcb_flush(m_x11.connection);
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_x11.connection), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11PointerSource::readEvents);
}

X11PointerSource::~X11PointerSource()
{
    // Gone before the socket it watches is closed.
    m_notifier.reset();
    xcb_disconnect(m_x11.connection);
}

QPointF X11PointerSource::position() const
{
    xcb_query_pointer_reply_t *reply =
        xcb_query_pointer_reply(m_x11.connection, xcb_query_pointer(m_x11.connection, m_x11.root), nullptr);
    if (!reply)
        return {-1, -1};
    // The server's device pixels; the windows it is compared with count in points.
    const QPointF at = platform::fromNativePixels(QPointF(reply->root_x, reply->root_y));
    free(reply);
    readQueuedSoon();
    return at;
}

// Asks the server instead of using m_leftHeld, which follows only the events read while something
// is watched. No reply counts as not pressed.
bool X11PointerSource::leftButtonDown() const
{
    xcb_query_pointer_reply_t *reply =
        xcb_query_pointer_reply(m_x11.connection, xcb_query_pointer(m_x11.connection, m_x11.root), nullptr);
    const bool down = reply && (reply->mask & XCB_BUTTON_MASK_1);
    free(reply);
    readQueuedSoon();
    return down;
}

void X11PointerSource::readQueuedSoon() const
{
    // Waiting for a reply reads whatever came before it off the socket: an
    // Escape or a press then waits in the connection's queue, and the socket
    // will not announce it again. It is read on the next turn of the loop.
    if (m_readPosted)
        return;
    // Set until readEvents runs, so many queries in one turn post a single read.
    m_readPosted = true;
    QMetaObject::invokeMethod(const_cast<X11PointerSource *>(this), &X11PointerSource::readEvents,
                              Qt::QueuedConnection);
}

void X11PointerSource::setWatching(bool on)
{
    m_watching = on;
    selectRawEvents();
}

void X11PointerSource::setDragWatching(bool on)
{
    m_dragWatching = on;
    selectRawEvents();
}

// The server replaces the whole mask for a device, so the needs of both flags are merged each
// time. With both on, buttons, key presses and motion arrive; after setWatching(false) buttons and
// motion remain; with both off the mask is 0 and no raw events come.
void X11PointerSource::selectRawEvents()
{
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    if (m_watching || m_dragWatching)
        mask.bits |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    if (m_watching)
        mask.bits |= XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS;
    if (m_dragWatching)
        mask.bits |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    xcb_input_xi_select_events(m_x11.connection, m_x11.root, 1, &mask.head);
    xcb_flush(m_x11.connection);
}

bool X11PointerSource::dragCarriesFiles() const
{
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        m_x11.connection, xcb_get_selection_owner(m_x11.connection, m_dndSelection), nullptr);
    const xcb_window_t source = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    free(owner);
    readQueuedSoon();
    if (source == XCB_WINDOW_NONE)
        return false;
    // The source lists its types on its window (when it offers more than three).
    xcb_get_property_reply_t *types = xcb_get_property_reply(
        m_x11.connection, xcb_get_property(m_x11.connection, 0, source, m_typeList, XCB_ATOM_ATOM, 0, 256), nullptr);
    bool files = false;
    // Atoms are 32-bit items; only then does the byte length divided by 4 give their count, so 12
    // bytes are three atoms.
    if (types && types->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(types));
        const int count = xcb_get_property_value_length(types) / 4;
        for (int i = 0; i < count && !files; ++i)
            files = atoms[i] == m_uriList;
    }
    free(types);
    return files;
}

void X11PointerSource::readEvents()
{
    // Cleared first, so a receiver that calls position() during the loop can post another read.
    m_readPosted = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_x11.connection)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == m_xfixesEventBase + XCB_XFIXES_SELECTION_NOTIFY) {
            ++m_changeCount;
        } else if (type == XCB_GE_GENERIC) {
            auto *generic = reinterpret_cast<xcb_ge_generic_event_t *>(event);
            if (generic->extension == m_xinputOpcode) {
                // Raw key and button events share their layout up to `detail`.
                const uint32_t detail = reinterpret_cast<xcb_input_raw_button_press_event_t *>(event)->detail;
                switch (generic->event_type) {
                case XCB_INPUT_RAW_BUTTON_PRESS:
                    if (detail == 1) {
                        m_leftHeld = true;
                        if (m_dragWatching)
                            emit leftDown();
                    }
                    // With both flags on, a left press emits leftDown and then pressed; button 3
                    // emits only pressed.
                    if (m_watching && (detail == 1 || detail == 3))
                        emit pressed();
                    break;
                case XCB_INPUT_RAW_BUTTON_RELEASE:
                    if (detail == 1) {
                        m_leftHeld = false;
                        emit released();
                    }
                    break;
                case XCB_INPUT_RAW_MOTION:
                    // Raw motion carries no button state, so m_leftHeld from the earlier press
                    // decides whether this is a drag.
                    if (m_dragWatching && m_leftHeld)
                        emit leftDragged();
                    break;
                case XCB_INPUT_RAW_KEY_PRESS:
                    if (m_watching && m_escape && detail == m_escape)
                        emit escapePressed();
                    break;
                default:
                    break;
                }
            }
        }
        free(event);
    }
}

#include "moc_X11PointerSource.cpp"
