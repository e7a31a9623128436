/*
 * Watches key events of the whole desktop and reads the pointer over one connection, opened on
 * first need by connectToServer and reopened once it has failed. start selects raw key events,
 * readEvents takes them from xcb's queue, and keyChanged turns them into keyEvent signals; stop
 * cancels the selection but keeps the connection. Calls that wait for a reply post another read,
 * because events may arrive with it. shared picks between this class and one that refuses
 * everything.
 */
#include "platform/windows/X11GlobalInput.h"

#include "platform/windows/ModifierKeys.h"
#include "platform/windows/NativePixels.h"
#include "platform/windows/X11Connection.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

namespace platform {

namespace {

GlobalInput *g_installed = nullptr;

// A desktop where no program may watch the others' keys or move their
// windows (a Wayland session, the offscreen platform).
class ClosedGlobalInput final : public GlobalInput
{
public:
    bool available() override { return false; }
    bool start() override { return false; }
    void stop() override {}
    bool isWatching() const override { return false; }
    QPointF pointer() override { return {}; }
};

} // namespace

// An installed input wins on every call. The desktop's own is chosen once, at the first call
// without one, so the application must exist by then: while the platform name is not xcb, the
// refusing input is chosen and kept.
GlobalInput &GlobalInput::shared()
{
    if (g_installed)
        return *g_installed;
    static GlobalInput *host = []() -> GlobalInput * {
        // Under Wayland the X11 server sees only the X11 programs' keys and
        // windows.
        const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
                             || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        if (wayland || QGuiApplication::platformName() != QLatin1String("xcb"))
            return new ClosedGlobalInput;
        return new X11GlobalInput;
    }();
    return *host;
}

// Only the pointer is stored, so the caller keeps the object alive while it is installed; nullptr
// brings back the desktop's own.
void GlobalInput::install(GlobalInput *input)
{
    g_installed = input;
}

X11GlobalInput::X11GlobalInput(const QString &display, QObject *parent)
    : GlobalInput(parent)
    , m_display(display)
{
}

X11GlobalInput::~X11GlobalInput()
{
    disconnectFromServer();
}

// True only with a live connection and a usable XInput2. A live connection without it is kept, so
// later calls return false without connecting again.
bool X11GlobalInput::connectToServer()
{
    if (m_connection && !xcb_connection_has_error(m_connection))
        return m_opcode != 0;
    disconnectFromServer();
    const X11Connection x11 = connectToX11(m_display);
    if (!x11.connection)
        return false;
    m_connection = x11.connection;
    m_root = x11.root;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (extension && extension->present) {
        // Raw events of master devices need version 2.1 or later.
        xcb_input_xi_query_version_reply_t *version =
            xcb_input_xi_query_version_reply(m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr);
        // 2.0 fails while 2.1 and 3.0 pass. Otherwise m_opcode stays 0, a value no extension's
        // opcode takes.
        if (version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1)))
            m_opcode = extension->major_opcode;
        std::free(version);
    }
    m_symbols = xcb_key_symbols_alloc(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11GlobalInput::readEvents);
    return m_opcode != 0;
}

void X11GlobalInput::disconnectFromServer()
{
    // The notifier goes first, since it watches a socket that xcb_disconnect closes.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
    m_symbols = nullptr;
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_opcode = 0;
    m_watching = false;
    m_heldModifiers.clear();
}

bool X11GlobalInput::available()
{
    return connectToServer();
}

bool X11GlobalInput::start()
{
    if (m_watching)
        return true;
    if (!connectToServer())
        return false;
    // The request expects the mask words right behind the header; the struct keeps them together,
    // and the 1 in the header counts one four-byte word.
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
    xcb_generic_error_t *error =
        xcb_request_check(m_connection, xcb_input_xi_select_events_checked(m_connection, m_root, 1, &mask.head));
    const bool selected = !error;
    std::free(error);
    m_watching = selected;
    // Modifiers already down are not known. The release of such a key finds no entry and is
    // ignored by keyChanged.
    m_heldModifiers.clear();
    readQueuedSoon();
    return m_watching;
}

void X11GlobalInput::stop()
{
    if (!m_watching)
        return;
    // Cleared before the queue is drained below, so readEvents frees the remaining key events
    // without a signal.
    m_watching = false;
    m_heldModifiers.clear();
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, 0};
    xcb_input_xi_select_events(m_connection, m_root, 1, &mask.head);
    xcb_flush(m_connection);
    // Events already on their way are dropped.
    readEvents();
}

QPointF X11GlobalInput::pointer()
{
    if (!connectToServer())
        return {};
    xcb_query_pointer_reply_t *reply =
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
    // In the screens' points, as the screens and panels it is compared with.
    const QPointF at = reply ? fromNativePixels(QPointF(reply->root_x, reply->root_y)) : QPointF();
    std::free(reply);
    readQueuedSoon();
    return at;
}

void X11GlobalInput::readQueuedSoon()
{
    QMetaObject::invokeMethod(this, &X11GlobalInput::readEvents, Qt::QueuedConnection);
}

void X11GlobalInput::readEvents()
{
    if (!m_connection)
        return;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        const quint8 type = event->response_type & 0x7f;
        // Sent without being selected, so the cached keysyms stay current even while nothing is
        // watched.
        if (type == XCB_MAPPING_NOTIFY) {
            xcb_refresh_keyboard_mapping(m_symbols, reinterpret_cast<xcb_mapping_notify_event_t *>(event));
        } else if (type == XCB_GE_GENERIC && m_watching) {
            const auto *generic = reinterpret_cast<xcb_ge_generic_event_t *>(event);
            if (generic->extension == m_opcode
                && (generic->event_type == XCB_INPUT_RAW_KEY_PRESS
                    || generic->event_type == XCB_INPUT_RAW_KEY_RELEASE)) {
                const auto *raw = reinterpret_cast<xcb_input_raw_key_press_event_t *>(event);
                keyChanged(quint8(raw->detail), generic->event_type == XCB_INPUT_RAW_KEY_PRESS);
            }
        }
        std::free(event);
        if (!m_connection)
            return; // a receiver stopped and reconnected meanwhile
    }
    if (xcb_connection_has_error(m_connection)) {
        // The server went away: nothing is watched any more.
        m_watching = false;
        // A dead socket stays readable and would fire the notifier without end. The next
        // connectToServer sees the error and starts over.
        m_notifier->setEnabled(false);
    }
}

void X11GlobalInput::keyChanged(quint8 keycode, bool pressed)
{
    // The keysym of the key's first level, whatever the modifiers.
    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(m_symbols, keycode, 0);
    const std::optional<ModifierKey> modifier = modifierKeyForKeysym(keysym);
    if (!modifier) {
        // An ordinary key is reported only as going down, with code and flags 0: the receiver does
        // not learn which key.
        if (pressed)
            emit keyEvent({GlobalKeyEvent::Kind::keyDown, 0, 0});
        return;
    }
    // A modifier's flags change only when it goes down or up, not while it
    // repeats.
    if (pressed == m_heldModifiers.contains(keycode))
        return;
    if (pressed)
        m_heldModifiers.insert(keycode);
    else
        m_heldModifiers.remove(keycode);
    // Built anew from the keys still down, so with two held keys of the same flag, releasing one
    // leaves it set.
    quint32 flags = 0;
    for (quint8 held : std::as_const(m_heldModifiers)) {
        if (const std::optional<ModifierKey> key = modifierKeyForKeysym(xcb_key_symbols_get_keysym(m_symbols, held, 0)))
            flags |= key->flag;
    }
    emit keyEvent({GlobalKeyEvent::Kind::flagsChanged, modifier->macKeyCode, flags});
}

} // namespace platform

#include "moc_X11GlobalInput.cpp"
