/*
 * Turns changes of the root window's active-window property into activated and deactivated
 * signals. The constructor subscribes and reads the first state; after that the socket notifier
 * runs readEvents, which drains the queue and calls refresh once if anything relevant came.
 * refresh reads the property and the window's class, then reports only a changed name. Since its
 * replies can leave events in xcb's queue, it also posts a further readEvents.
 */
#include "platform/windows/X11FrontmostApplication.h"

#include "platform/windows/X11Connection.h"

#include <QSocketNotifier>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The window's property `property` of type `type`, as raw bytes.
QByteArray windowProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // The length counts four-byte units, so at most 4096 bytes are fetched. A window that is
    // already gone gives no reply, and the caller gets an empty array.
    xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return {};
    const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

} // namespace

X11FrontmostApplication::X11FrontmostApplication(const QString &display, QObject *parent)
    : FrontmostApplication(parent)
{
    const X11Connection x11 = connectToX11(display);
    if (!x11.connection)
        return;
    m_connection = x11.connection;
    m_root = x11.root;
    m_activeAtom = atom("_NET_ACTIVE_WINDOW");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Subscribing before the first refresh leaves no gap: a change after that read arrives as an
    // event.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11FrontmostApplication::readEvents);
    // Nobody can be connected yet, so the first name is seen through bundleId(), not through
    // activated.
    refresh();
}

X11FrontmostApplication::~X11FrontmostApplication()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

uint32_t X11FrontmostApplication::atom(const char *name) const
{
    return platform::internAtom(m_connection, name);
}

void X11FrontmostApplication::readEvents()
{
    bool changed = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            changed = changed || (notify->window == m_root && notify->atom == m_activeAtom);
        } else if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_destroy_notify_event_t *>(event);
            changed = changed || (m_active != 0 && notify->window == m_active);
        }
        std::free(event);
    }
    // A lost server keeps the socket readable, so the notifier would fire without end if left on.
    if (xcb_connection_has_error(m_connection)) {
        m_notifier->setEnabled(false);
        return;
    }
    if (changed)
        refresh();
}

void X11FrontmostApplication::refresh()
{
    QString found;
    const QByteArray active = windowProperty(m_connection, m_root, m_activeAtom, XCB_ATOM_WINDOW);
    if (active.size() >= int(sizeof(xcb_window_t))) {
        xcb_window_t window = 0;
        std::memcpy(&window, active.constData(), sizeof window);
        if (window != XCB_WINDOW_NONE && window != m_active) {
            // Told when it goes: the property may go on naming it.
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(m_connection);
        }
        m_active = window;
        if (window != XCB_WINDOW_NONE) {
            // WM_CLASS holds the instance and the class, each ending in a zero.
            const QList<QByteArray> parts =
                windowProperty(m_connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
            // An instance xterm and class XTerm split into three parts, the last empty, so index 1
            // is the class. An empty reply gives one empty part, and the empty name is looked up.
            const QString windowClass = parts.size() >= 2 ? QString::fromUtf8(parts.at(1)) : QString();
            found = bundleIdForWindowClass(windowClass.isEmpty() && !parts.isEmpty() ? QString::fromUtf8(parts.at(0))
                                                                                     : windowClass);
        }
    }
    // Waiting for the replies above may have queued events that the socket
    // will not announce again: look at them on the next turn.
    QMetaObject::invokeMethod(this, &X11FrontmostApplication::readEvents, Qt::QueuedConnection);
    if (found == m_bundleId)
        return;
    // The new name is stored before either signal, so a receiver calling bundleId() already gets
    // it; the old application is left before the new one is entered.
    const QString previous = m_bundleId;
    m_bundleId = found;
    if (!previous.isEmpty())
        emit deactivated(previous);
    if (!found.isEmpty())
        emit activated(found);
}

} // namespace platform

#include "moc_X11FrontmostApplication.cpp"
