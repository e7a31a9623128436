/*
 * Finds the programs that have windows by reading the window manager's properties on the root
 * window, and asks those windows to close. Each public call opens its own Display and drops it on
 * return, so nothing is cached and each answer reflects the desktop at that moment. Window ids
 * come from the root's lists, and each is then mapped to a process through its _NET_WM_PID.
 */
#include "platform/windows/WindowedPrograms.h"
#include "platform/windows/X11Connection.h"

#include <QByteArray>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

namespace {

// One short-lived connection to the display and the root window.
class Display
{
public:
    Display()
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        // xcb_connect returns an object even on failure, so the destructor can always disconnect
        // it. The root stays 0 then, which is what ok() tests.
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        // Steps to the screen the display name selects: for screen 1 the iterator advances once.
        // If it runs out, the root stays 0.
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (screens.rem)
            m_root = screens.data->root;
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    bool ok() const { return m_root != 0; }
    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char *name) const { return platform::internAtom(m_connection, name, true); }

    // A property of 32-bit items (windows, cardinals).
    QList<quint32> words(xcb_window_t window, const char *property) const
    {
        QList<quint32> values;
        const xcb_atom_t name = atom(property);
        if (name == XCB_ATOM_NONE)
            return values;
        xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, window, name, XCB_ATOM_ANY, 0, 4096);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        if (!reply)
            return values;
        // A property that is not set comes back with format 0 and gives an empty list, as does one
        // with 8- or 16-bit items.
        if (reply->format == 32) {
            const auto *items = static_cast<const quint32 *>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            for (int i = 0; i < count; ++i)
                values.append(items[i]);
        }
        std::free(reply);
        return values;
    }

    qint64 pidOf(xcb_window_t window) const
    {
        const QList<quint32> pid = words(window, "_NET_WM_PID");
        return pid.isEmpty() ? 0 : qint64(pid.first());
    }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
};

class X11WindowedPrograms final : public WindowedPrograms
{
public:
    QList<qint64> pids() const override
    {
        QList<qint64> pids;
        Display display;
        if (!display.ok())
            return pids;
        for (quint32 window : display.words(display.root(), "_NET_CLIENT_LIST")) {
            // Costs a round trip per window. Windows owned by 410, 0, 410 and 522 give the list
            // 410, 522: unknown owners and repeats are dropped.
            const qint64 pid = display.pidOf(window);
            if (pid > 0 && !pids.contains(pid))
                pids.append(pid);
        }
        return pids;
    }

    qint64 activePid() const override
    {
        Display display;
        if (!display.ok())
            return 0;
        const QList<quint32> active = display.words(display.root(), "_NET_ACTIVE_WINDOW");
        // An id of 0 in the property means no window is active, so it is not looked up.
        return active.isEmpty() || active.first() == 0 ? 0 : display.pidOf(active.first());
    }

    bool closeWindows(qint64 pid) override
    {
        Display display;
        // Windows that name no process count as pid 0, so without this check a pid of 0 would
        // match and close all of them.
        if (!display.ok() || pid <= 0)
            return false;
        const xcb_atom_t close = display.atom("_NET_CLOSE_WINDOW");
        bool any = false;
        for (quint32 window : display.words(display.root(), "_NET_CLIENT_LIST")) {
            if (display.pidOf(window) != pid)
                continue;
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = close;
            event.data.data32[1] = 2; // source: a pager or tool acting for the user
            // Sent to the root with these masks so that the window manager receives it; the window
            // to close is named inside the event.
            xcb_send_event(display.connection(), 0, display.root(),
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char *>(&event));
            // Records that a request was sent. The program may still keep its window open, for
            // instance to ask about unsaved work.
            any = true;
        }
        // Disconnecting does not send what is still buffered, so the requests must be flushed
        // before the Display goes.
        xcb_flush(display.connection());
        return any;
    }
};

std::atomic<WindowedPrograms *> testPrograms{nullptr};

} // namespace

WindowedPrograms &WindowedPrograms::shared()
{
    // Loaded once, so the pointer tested is the one returned even if another thread swaps it
    // meanwhile.
    if (WindowedPrograms *programs = testPrograms.load())
        return *programs;
    static X11WindowedPrograms desktop;
    return desktop;
}

void WindowedPrograms::setForTesting(WindowedPrograms *programs)
{
    testPrograms.store(programs);
}

} // namespace platform
