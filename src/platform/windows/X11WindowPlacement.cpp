/*
 * Moves and resizes windows of other programs by sending EWMH messages to the root window, which
 * the window manager then carries out. A window that is not maximized is placed at once. For a
 * maximized one, place() asks for the state to be removed and remembers the window and its frame;
 * readEvents() then places it as its properties change, and endWait() places it a last time when
 * the timer runs out. Connection, atoms and waiting placement are shared by these steps, which
 * need a running Qt event loop.
 */
#include "platform/windows/X11WindowPlacement.h"

#include "platform/windows/NativePixels.h"
#include "platform/windows/X11Connection.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Not owned. Null means that shared() hands out its own placement, built on first use.
WindowPlacement *g_installed = nullptr;

// _NET_MOVERESIZE_WINDOW's first word: the gravity in bits 0 to 7, which of
// x, y, width and height are given in bits 8 to 11, the source in bits 12 to
// 15 (2: on the user's behalf, as a pager does).
constexpr quint32 kStaticGravity = 10;
// With the gravity and the source, the first word is 0x230A for a message that gives x and y, and
// 0x2C0A for one that gives width and height.
constexpr quint32 kGivesX = 1u << 8, kGivesY = 1u << 9, kGivesWidth = 1u << 10, kGivesHeight = 1u << 11;
constexpr quint32 kFromUser = 2u << 12;

} // namespace

WindowPlacement &WindowPlacement::shared()
{
    if (g_installed)
        return *g_installed;
    static X11WindowPlacement host;
    return host;
}

void WindowPlacement::install(WindowPlacement *placement)
{
    g_installed = placement;
}

// Opens no connection yet; the calls that need one go through connectToServer().
X11WindowPlacement::X11WindowPlacement(const QString &display, QObject *parent)
    : QObject(parent)
    , m_display(display)
{
    m_waitEnd.setSingleShot(true);
    m_waitEnd.setInterval(kUnmaximizeWaitMs);
    connect(&m_waitEnd, &QTimer::timeout, this, &X11WindowPlacement::endWait);
}

X11WindowPlacement::~X11WindowPlacement()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

// Keeps a working connection and replaces a broken one. After a failure m_connection is null, so
// the next call tries again.
bool X11WindowPlacement::connectToServer()
{
    if (m_connection && !xcb_connection_has_error(m_connection))
        return true;
    // The notifier watches the connection's descriptor, so it has to go before the disconnect
    // closes that descriptor.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_connection)
        xcb_disconnect(m_connection);
    // Atom numbers hold only for the server that gave them; a restarted server may number the same
    // names differently.
    m_atoms.clear();
    const X11Connection x11 = connectToX11(m_display);
    m_connection = x11.connection;
    m_root = x11.root;
    if (!m_connection)
        return false;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11WindowPlacement::readEvents);
    return true;
}

// Asks the server once for a name and then answers from m_atoms. A failed lookup is not kept, so a
// later call can still succeed.
quint32 X11WindowPlacement::atom(const char *name)
{
    const QByteArray key(name);
    if (const auto known = m_atoms.constFind(key); known != m_atoms.constEnd())
        return *known;
    const quint32 value = quint32(platform::internAtom(m_connection, name));
    if (value != XCB_ATOM_NONE)
        m_atoms.insert(key, value);
    return value;
}

namespace {

// Takes over the reply and frees it, null included. The length is in bytes: 8 bytes give two
// values. A missing property or one of another format gives an empty list.
QList<quint32> wordsOf(xcb_get_property_reply_t *reply)
{
    QList<quint32> values;
    if (reply && reply->format == 32) {
        const auto *items = static_cast<const quint32 *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i)
            values.append(items[i]);
    }
    std::free(reply);
    return values;
}

} // namespace

QList<quint32> X11WindowPlacement::words(Window window, const char *property)
{
    return wordsOf(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(property), XCB_ATOM_ANY, 0, 64), nullptr));
}

// Both requests go out before the first reply is awaited, so the two properties cost one wait. A
// name not yet in m_atoms is looked up first.
X11WindowPlacement::Facts X11WindowPlacement::facts(Window window)
{
    const xcb_get_property_cookie_t state =
        xcb_get_property(m_connection, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ANY, 0, 64);
    const xcb_get_property_cookie_t extents =
        xcb_get_property(m_connection, 0, window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_ANY, 0, 4);
    Facts facts;
    facts.state = wordsOf(xcb_get_property_reply(m_connection, state, nullptr));
    facts.extents = wordsOf(xcb_get_property_reply(m_connection, extents, nullptr));
    return facts;
}

void X11WindowPlacement::sendToRoot(Window window, const char *message, const quint32 (&data)[5])
{
    xcb_client_message_event_t event;
    // The event is sent as a fixed block of 32 bytes, so the fields not set below must be zero
    // rather than leftover memory.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(message);
    std::memcpy(event.data.data32, data, sizeof data);
    // EWMH wants these messages sent to the root with the two substructure masks, which is how the
    // window manager gets them. The message is only buffered here; the caller must flush.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

std::optional<WindowPlacement::Window> X11WindowPlacement::activeWindow()
{
    if (!connectToServer())
        return std::nullopt;
    const QList<quint32> active = words(m_root, "_NET_ACTIVE_WINDOW");
    if (active.isEmpty() || active.first() == XCB_WINDOW_NONE)
        return std::nullopt;
    return active.first();
}

bool X11WindowPlacement::isFullScreen(Window window)
{
    if (!connectToServer())
        return false;
    return words(window, "_NET_WM_STATE").contains(atom("_NET_WM_STATE_FULLSCREEN"));
}

// One direction is enough: a window maximized only in height also has to be released before it can
// take a new frame.
bool X11WindowPlacement::isMaximized(const QList<quint32> &state)
{
    return state.contains(atom("_NET_WM_STATE_MAXIMIZED_VERT")) || state.contains(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

void X11WindowPlacement::place(Window window, const QRect &frame)
{
    if (!connectToServer())
        return;
    // Only one placement can wait, so an earlier one is finished before its window and frame are
    // overwritten.
    endWait();
    const Facts known = facts(window);
    if (!isMaximized(known.state)) {
        moveResize(window, frame, known.extents);
        return;
    }
    // Unmaximized (_NET_WM_STATE_REMOVE of both, on the user's behalf), the
    // window gets its decorations back: it is placed when the window manager
    // says so, or after a short wait at the latest.
    const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the request is sent, so the change it brings about cannot be missed. The
    // mask belongs to this connection alone and leaves other clients' selections as they are.
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &events);
    // The first word, 0, means remove; the 2 names the user as the source.
    sendToRoot(window, "_NET_WM_STATE",
               {0, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
    xcb_flush(m_connection);
    m_waiting = window;
    m_waitingFrame = frame;
    m_waitEnd.start();
    // The replies read by facts() may already have pulled events into xcb's queue, where the
    // notifier would not see them.
    readQueuedSoon();
}

void X11WindowPlacement::readQueuedSoon()
{
    QMetaObject::invokeMethod(this, &X11WindowPlacement::readEvents, Qt::QueuedConnection);
}

// Turns a target for the whole frame into the client's own rectangle. In device pixels, a frame at
// (100, 50) of 800 by 600 with extents 4, 4, 30, 4 puts the client at (104, 80) with 792 by 566.
// Without four extents the window counts as undecorated. Negative positions, as on a screen left
// of the first, pass through quint32 with their bits unchanged.
void X11WindowPlacement::moveResize(Window window, const QRect &target, QList<quint32> extents)
{
    // The frame is in the screens' points; the server and its decorations count device pixels.
    const QRect frame = toNativePixels(target);
    // The decorations around the client: left, right, top, bottom.
    if (extents.size() != 4)
        extents = {0, 0, 0, 0};
    // Static gravity: the position is the client's own, inside the frame.
    const quint32 x = quint32(frame.x() + int(extents[0])), y = quint32(frame.y() + int(extents[2]));
    // At least 1: a frame narrower than its decorations would give a negative number, which
    // quint32 turns into a huge width.
    const quint32 width = quint32(std::max(1, frame.width() - int(extents[0] + extents[1])));
    const quint32 height = quint32(std::max(1, frame.height() - int(extents[2] + extents[3])));
    const quint32 move = kStaticGravity | kGivesX | kGivesY | kFromUser;
    // The position is sent again after the size, so that a shift caused by the resizing does not
    // last.
    sendToRoot(window, "_NET_MOVERESIZE_WINDOW", {move, x, y, 0, 0});
    sendToRoot(window, "_NET_MOVERESIZE_WINDOW",
               {kStaticGravity | kGivesWidth | kGivesHeight | kFromUser, 0, 0, width, height});
    sendToRoot(window, "_NET_MOVERESIZE_WINDOW", {move, x, y, 0, 0});
    xcb_flush(m_connection);
}

// Empties xcb's queue, since the notifier tells of new bytes on the socket and not of events
// already queued. Several changes in one pass lead to a single placement.
void X11WindowPlacement::readEvents()
{
    if (!m_connection)
        return;
    bool changed = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        // The top bit marks events sent by another client and is masked off to compare the type.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<xcb_property_notify_event_t *>(event)->window == m_waiting)
            changed = true;
        std::free(event);
    }
    // The new decorations may come after the state: the window is placed
    // again with them until the wait ends.
    if (!changed || !m_waiting)
        return;
    // A window still maximized is left alone and the wait goes on. A placed window also stays in
    // m_waiting, so later changes of its decorations are followed.
    const Facts now = facts(m_waiting);
    if (!isMaximized(now.state))
        moveResize(m_waiting, m_waitingFrame, now.extents);
    // Waiting for the replies in facts() may have queued more events. The repetition stops by
    // itself: a pass that finds no property change returns before this line.
    readQueuedSoon();
}

// Reached from the timer and from the next place(). Without a waiting window it does nothing.
void X11WindowPlacement::endWait()
{
    if (!m_waiting)
        return;
    // Cleared first, so property changes still queued for this window no longer start a placement.
    const Window window = std::exchange(m_waiting, 0);
    m_waitEnd.stop();
    const quint32 none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &none);
    // Placed whatever its state is by now, in case the window manager never reported the change.
    moveResize(window, m_waitingFrame, facts(window).extents);
}

} // namespace platform

#include "moc_X11WindowPlacement.cpp"
