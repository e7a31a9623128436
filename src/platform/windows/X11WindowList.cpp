/*
 * Answers which windows stand on the X desktop, and which one is active, by reading the EWMH
 * properties a window manager keeps on the X server. A call opens an EwmhDisplay, checks ok(),
 * asks for window ids, turns them into ListedWindow records with describe(), and lets the
 * destructor close the connection. An empty optional means that no answer could be had, which
 * differs from an empty list. The list handed out by shared() is the real desktop's unless a test
 * has put its own in place.
 */
#include "platform/windows/NativePixels.h"
#include "platform/windows/WindowList.h"
#include "platform/windows/X11Connection.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <xcb/xcb_ewmh.h>

namespace platform {

namespace {

// One short-lived connection with the EWMH atoms; each question opens its
// own, so the list may be read from any thread.
class EwmhDisplay
{
public:
    // m_ready becomes true only at the end, once both the connection and the atoms are there. An
    // early return leaves it false, and the caller must then ask nothing of this object.
    EwmhDisplay()
    {
        const X11Connection x11 = connectToX11({});
        if (!x11.connection)
            return;
        m_root = x11.root;
        if (!xcb_ewmh_init_atoms_replies(&m_ewmh, xcb_ewmh_init_atoms(x11.connection, &m_ewmh), nullptr)) {
            // Closed here because the destructor skips an object that never became ready.
            xcb_disconnect(x11.connection);
            m_root = 0;
            return;
        }
        m_ready = true;
    }
    ~EwmhDisplay()
    {
        if (!m_ready)
            return;
        // The wipe frees what the EWMH struct holds but does not close the connection, so the
        // pointer is taken out first and disconnected afterwards.
        xcb_connection_t *connection = m_ewmh.connection;
        xcb_ewmh_connection_wipe(&m_ewmh);
        xcb_disconnect(connection);
    }
    // A copy would wipe and disconnect the same connection a second time.
    EwmhDisplay(const EwmhDisplay &) = delete;
    EwmhDisplay &operator=(const EwmhDisplay &) = delete;

    bool ok() const { return m_ready; }

    // The window ids from bottom to top, as _NET_CLIENT_LIST_STACKING orders them, for the first
    // screen (number 0).
    std::optional<QList<xcb_window_t>> stacking()
    {
        xcb_ewmh_get_windows_reply_t reply;
        if (!xcb_ewmh_get_client_list_stacking_reply(&m_ewmh, xcb_ewmh_get_client_list_stacking(&m_ewmh, 0), &reply,
                                                     nullptr))
            return std::nullopt;
        // The ids lie in the reply's own memory, so they are copied before the wipe frees it.
        QList<xcb_window_t> list(reply.windows, reply.windows + reply.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&reply);
        return list;
    }

    // A window manager may report "no window" as id 0; that counts as no answer here.
    std::optional<xcb_window_t> active()
    {
        xcb_window_t window = 0;
        if (!xcb_ewmh_get_active_window_reply(&m_ewmh, xcb_ewmh_get_active_window(&m_ewmh, 0), &window, nullptr)
            || window == XCB_WINDOW_NONE)
            return std::nullopt;
        return window;
    }

    // Only the geometry is required: a window closed since its id was read has none and is left
    // out. A property that is missing leaves its field as ListedWindow sets it.
    std::optional<ListedWindow> describe(xcb_window_t window)
    {
        xcb_connection_t *connection = m_ewmh.connection;
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
        if (!geometry)
            return std::nullopt;
        // The geometry's x and y count from the parent, often the window manager's frame, so the
        // client's corner (0, 0) is translated to the root. A client at (4, 30) in a borderless
        // frame at (100, 200) gives (104, 230). Without a translation the parent's coordinates
        // have to do.
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
            xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, m_root, 0, 0),
                                            nullptr),
            &std::free);
        ListedWindow listed;
        listed.id = window;
        // In the screens' points, as the desktop's areas it is compared with.
        listed.geometry = fromNativePixels(QRect(place ? place->dst_x : geometry->x, place ? place->dst_y : geometry->y,
                                                 geometry->width, geometry->height));
        uint32_t pid = 0;
        if (xcb_ewmh_get_wm_pid_reply(&m_ewmh, xcb_ewmh_get_wm_pid(&m_ewmh, window), &pid, nullptr))
            listed.pid = pid;
        // Used for two replies in turn; it is wiped only where the call succeeded, since only then
        // does it hold a reply.
        xcb_ewmh_get_atoms_reply_t atoms;
        if (xcb_ewmh_get_wm_window_type_reply(&m_ewmh, xcb_ewmh_get_wm_window_type(&m_ewmh, window), &atoms, nullptr)) {
            // In order of preference; the toolkit may put a type of its own first.
            listed.type = ListedWindow::Type::other;
            // Type::other also means "nothing recognized yet", so the loop ends at the first known
            // type: an unknown atom, then dock, then normal gives dock.
            for (uint32_t i = 0; i < atoms.atoms_len && listed.type == ListedWindow::Type::other; ++i)
                listed.type = typeOf(atoms.atoms[i]);
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        if (xcb_ewmh_get_wm_state_reply(&m_ewmh, xcb_ewmh_get_wm_state(&m_ewmh, window), &atoms, nullptr)) {
            // The flags are or-ed together because one window carries several states: the atoms
            // BELOW and STICKY set both, and a later atom cannot clear an earlier one.
            for (uint32_t i = 0; i < atoms.atoms_len; ++i) {
                const xcb_atom_t state = atoms.atoms[i];
                listed.below = listed.below || state == m_ewmh._NET_WM_STATE_BELOW;
                listed.hidden = listed.hidden || state == m_ewmh._NET_WM_STATE_HIDDEN;
                listed.sticky = listed.sticky || state == m_ewmh._NET_WM_STATE_STICKY;
                listed.skipTaskbar = listed.skipTaskbar || state == m_ewmh._NET_WM_STATE_SKIP_TASKBAR;
                listed.skipPager = listed.skipPager || state == m_ewmh._NET_WM_STATE_SKIP_PAGER;
            }
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        // Window managers that keep no sticky state say "every workspace" by
        // the workspace number 0xFFFFFFFF.
        uint32_t desktop = 0;
        if (xcb_ewmh_get_wm_desktop_reply(&m_ewmh, xcb_ewmh_get_wm_desktop(&m_ewmh, window), &desktop, nullptr))
            listed.sticky = listed.sticky || desktop == 0xFFFFFFFF;
        listed.windowClass = windowClass(window);
        return listed;
    }

private:
    // Comparisons rather than a switch, because the server hands out atom numbers at run time.
    ListedWindow::Type typeOf(xcb_atom_t atom) const
    {
        if (atom == m_ewmh._NET_WM_WINDOW_TYPE_NORMAL)
            return ListedWindow::Type::normal;
        if (atom == m_ewmh._NET_WM_WINDOW_TYPE_DESKTOP)
            return ListedWindow::Type::desktop;
        if (atom == m_ewmh._NET_WM_WINDOW_TYPE_DOCK)
            return ListedWindow::Type::dock;
        if (atom == m_ewmh._NET_WM_WINDOW_TYPE_DIALOG)
            return ListedWindow::Type::dialog;
        if (atom == m_ewmh._NET_WM_WINDOW_TYPE_UTILITY)
            return ListedWindow::Type::utility;
        return ListedWindow::Type::other;
    }

    // WM_CLASS holds two texts, each ended by a zero: the instance and the class.
    QString windowClass(xcb_window_t window) const
    {
        xcb_connection_t *connection = m_ewmh.connection;
        // The length counts units of four bytes, so at most 1024 bytes are read.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                                   nullptr),
            &std::free);
        if (!reply || reply->format != 8)
            return {};
        const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply.get())),
                               xcb_get_property_value_length(reply.get()));
        // The bytes "term\0Term\0" split into "term", "Term" and an empty part, so the class is at
        // index 1. A value without any zero gives one part and an empty class.
        const QList<QByteArray> parts = value.split('\0');
        return parts.size() >= 2 ? QString::fromLocal8Bit(parts.at(1)) : QString();
    }

    xcb_ewmh_connection_t m_ewmh{};
    xcb_window_t m_root = 0;
    bool m_ready = false;
};

class X11WindowList final : public WindowList
{
public:
    std::optional<QList<ListedWindow>> windows() const override
    {
        EwmhDisplay display;
        if (!display.ok())
            return std::nullopt;
        const std::optional<QList<xcb_window_t>> stacking = display.stacking();
        if (!stacking)
            return std::nullopt;
        QList<ListedWindow> list;
        // Keeps the stacking order; a window that closes meanwhile is skipped and does not fail
        // the whole list.
        for (xcb_window_t window : *stacking) {
            if (std::optional<ListedWindow> listed = display.describe(window))
                list.append(*listed);
        }
        return list;
    }

    std::optional<ListedWindow> activeWindow() const override
    {
        EwmhDisplay display;
        if (!display.ok())
            return std::nullopt;
        const std::optional<xcb_window_t> active = display.active();
        return active ? display.describe(*active) : std::nullopt;
    }
};

// Not owned: whoever sets it keeps it alive while it is in use. Atomic because the list may be
// asked for from any thread.
std::atomic<WindowList *> testList{nullptr};

} // namespace

WindowList &WindowList::shared()
{
    // Loaded once into a local, so a change by another thread between the test and the use cannot
    // turn it into null.
    if (WindowList *list = testList.load())
        return *list;
    static X11WindowList desktop;
    return desktop;
}

void WindowList::setForTesting(WindowList *list)
{
    testList.store(list);
}

} // namespace platform
