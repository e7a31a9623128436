// Window snapping's placement beside xdotool, on an X server with a window
// manager ($DISPLAY; bench/snap_latency.sh starts Xvfb and openbox). A window
// of its own is made active; then, ROUNDS times each, alternating between
// the left and the right half of the work area:
//   ours: the trigger (Right Option, Alt_R) is held through XTEST, the
//         pointer flicked, and the time taken from the key's release to the
//         ConfigureNotify that puts the window's frame on its target;
//   xdotool: `xdotool windowsize <id> W H windowmove <id> X Y` to the same
//         target, timed from its start to the same ConfigureNotify.
// Prints the median and mean of each (for ours also the part until the
// placement was requested) and the ratio ours over xdotool.
//
//   vesk-snap-latency [ROUNDS]
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "platform/windows/X11GlobalInput.h"
#include "platform/windows/X11WindowPlacement.h"
#include "tools/ToolsSettings.h"
#include "tools/WindowSnap.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngineExtensionPlugin>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

// Static QML plugins have to be named in the program itself, or the linker may drop them and their
// types cannot be loaded.
Q_IMPORT_QML_PLUGIN(Vesk_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_ToolsPlugin)

namespace {

// Holds an X connection of its own, apart from the one the snapping code uses, and through it owns
// the test window, fakes the input and watches where the frame lands. Check ready() before calling
// anything else: the constructor can return early, and key() needs the symbol table allocated at
// its end.
class Desktop
{
public:
    Desktop()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        // xcb_connect returns a connection object even when it fails, so the error has to be asked
        // for. The destructor disconnects it in either case.
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_window = xcb_generate_id(m_connection);
        // Structure events on this window bring the ConfigureNotify that waitForFrame() waits for;
        // without this mask it would run into its time limit.
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 300, 200, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
        // The window manager sets the frame extents once it has taken the window on. frame() needs
        // all four values, so nothing goes on before they are there.
        if (!waitFor([this] { return words(m_window, "_NET_FRAME_EXTENTS").size() == 4; }))
            return;
        // The leading 2 is the EWMH source indication for a pager, that is, a direct wish of the
        // user. The timestamp and the requestor's active window stay 0.
        const quint32 activate[5] = {2, 0, 0, 0, 0};
        send("_NET_ACTIVE_WINDOW", activate);
        // value(0) gives 0 for a missing or empty property, which cannot equal the id of the
        // window, so the wait simply continues.
        m_ready = waitFor([this] { return words(m_root, "_NET_ACTIVE_WINDOW").value(0) == m_window; });
        m_symbols = xcb_key_symbols_alloc(m_connection);
    }
    ~Desktop()
    {
        if (m_symbols)
            xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }

    bool ready() const { return m_ready; }
    xcb_window_t window() const { return m_window; }

    QRectF workArea()
    {
        // The property holds four numbers for each virtual desktop; the first four, used here,
        // belong to the first desktop.
        const QList<quint32> area = words(m_root, "_NET_WORKAREA");
        return area.size() >= 4 ? QRectF(area[0], area[1], area[2], area[3]) : QRectF();
    }
    QList<quint32> extents() { return words(m_window, "_NET_FRAME_EXTENTS"); }
    QSizeF screenSize() const
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        return QSizeF(screen->width_in_pixels, screen->height_in_pixels);
    }

    void key(xcb_keysym_t keysym, bool down)
    {
        // One keysym can sit on several keycodes, and the first one is used. The list is null when
        // the keyboard map lacks the keysym; no key is sent then, and freeing null does no harm.
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        if (codes)
            xcb_test_fake_input(m_connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, codes[0], XCB_CURRENT_TIME,
                                XCB_NONE, 0, 0, 0);
        std::free(codes);
        // Waits for the server to have taken the key, as a keyboard's
        // would be: a request only flushed may wait for the server's next
        // turn at this client.
        roundTrip();
    }
    void pointer(int x, int y)
    {
        // With no source window the move is unconditional, and the coordinates count from the root
        // window's corner.
        xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0, int16_t(x), int16_t(y));
        roundTrip();
    }

    // Keeps the program's events going until a ConfigureNotify of the
    // window leaves its frame on `target`; false after 5 s.
    bool waitForFrame(const QRect &target)
    {
        QElapsedTimer limit;
        limit.start();
        while (limit.elapsed() < 5000) {
            // The snapping under test runs in this same thread, so without this call it would not
            // get to handle the key release while we wait.
            QCoreApplication::processEvents();
            bool configured = false;
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                // The top bit marks events sent by another client. Masking it off lets the
                // synthetic ConfigureNotify of a window manager count as well as the server's own.
                configured |= (event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY;
                std::free(event);
            }
            // The frame is asked for only after a ConfigureNotify, since it costs several round
            // trips. A resize and a move may arrive separately; a halfway frame does not match and
            // the loop goes on.
            if (configured && frame() == target)
                return true;
        }
        return false;
    }

private:
    // Polls without sleeping for up to 10 s. The conditions passed in ask the server each time, so
    // every turn sees its current state.
    template<typename F>
    bool waitFor(F done)
    {
        QElapsedTimer limit;
        limit.start();
        while (limit.elapsed() < 10000) {
            if (done())
                return true;
            QCoreApplication::processEvents();
        }
        return false;
    }
    // The server handles one connection's requests in order, so the reply to this small query
    // shows that everything sent before it has been processed.
    void roundTrip() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }
    // Takes the client area's origin in root coordinates and widens it by the extents, which come
    // as left, right, top, bottom. A 400 by 300 client at (10, 30) with extents 1, 1, 20, 5 gives
    // a frame at (9, 10) of 402 by 325. If a reply is missing the result is a null rectangle,
    // which matches no real target.
    QRect frame()
    {
        xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, m_window, m_root, 0, 0), nullptr);
        xcb_get_geometry_reply_t *size =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_window), nullptr);
        const QList<quint32> e = extents();
        QRect frame;
        if (at && size && e.size() == 4)
            frame = QRect(at->dst_x - int(e[0]), at->dst_y - int(e[2]), size->width + int(e[0] + e[1]),
                          size->height + int(e[2] + e[3]));
        std::free(at);
        std::free(size);
        return frame;
    }
    // The 0 lets the server create a name it does not know yet, so the result is XCB_ATOM_NONE
    // only when the request fails. Each call is a round trip.
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }
    QList<quint32> words(xcb_window_t window, const char *property)
    {
        // Stays empty for a missing property or one not made of 32-bit items. The request reads at
        // most 64 such items; the reply's length is in bytes, hence the division by 4.
        QList<quint32> values;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(property), XCB_ATOM_ANY, 0, 64), nullptr);
        if (reply && reply->format == 32) {
            const auto *items = static_cast<const quint32 *>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                values.append(items[i]);
        }
        std::free(reply);
        return values;
    }
    // EWMH requests go to the root window with the two substructure masks, which is how the window
    // manager receives them. The window they concern is named inside the event.
    void send(const char *message, const quint32 (&data)[5])
    {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_window;
        event.type = atom(message);
        std::memcpy(event.data.data32, data, sizeof data);
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    xcb_key_symbols_t *m_symbols = nullptr;
    bool m_ready = false;
};

// Sorts the caller's vector in place and needs at least one value. For an even count the median is
// the upper of the two middle values: of 200, the one at index 100.
void report(const char *name, std::vector<double> &ms)
{
    std::sort(ms.begin(), ms.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    std::printf("%-28s median %7.3f ms   mean %7.3f ms   (%zu placements)\n", name, ms[ms.size() / 2], mean, ms.size());
}

} // namespace

int main(int argc, char **argv)
{
    // The wheel and preview windows are drawn offscreen; the placement goes
    // to the X server of $DISPLAY.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin during this construction, so the variable above has to be set
    // first.
    QGuiApplication app(argc, argv);
    // Two rounds at least, so that both halves are used; text that is not a number becomes 0 and
    // is raised to 2.
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
    Defaults::useMemoryBackend();
    Desktop desktop;
    if (!desktop.ready()) {
        std::fprintf(stderr, "no window manager made the window active on $DISPLAY\n");
        return 1;
    }
    // Time on this clock moves only through advance(). It is a local object, so it has to be
    // uninstalled before main returns.
    ManualClock clock;
    Clock::install(&clock);
    platform::X11GlobalInput input;
    platform::X11WindowPlacement windows;
    // These writes come after useMemoryBackend(), so they stay in memory, and before start(), so
    // the snapping begins with them in place.
    ToolsSettings::windowSnapEnabled.set(true);
    ToolsSettings::windowSnapTrigger.set(SnapTrigger::rightOption);
    WindowSnap snap(input, windows);
    const QRectF area = desktop.workArea();
    const QRectF screen(QPointF(0, 0), desktop.screenSize());
    const double bottom = screen.height();
    // Qt runs offscreen and does not know the screen of $DISPLAY, so the geometry read from the X
    // server is handed over instead.
    snap.setScreensForTesting({{screen, area}});
    snap.start();
    if (!input.isWatching()) {
        std::fprintf(stderr, "XInput2 raw key events are not available on $DISPLAY\n");
        return 1;
    }
    const QList<quint32> extents = desktop.extents();
    const QPoint centre = area.center().toPoint();
    std::vector<double> ours, peer, sent;
    QElapsedTimer clockwatch;
    // The stopwatch is restarted just before each key release, so this records the share of the
    // round up to the placement request.
    QObject::connect(&snap, &WindowSnap::placed, [&] { sent.push_back(clockwatch.nsecsElapsed() / 1e6); });

    for (int i = 0; i < rounds; ++i) {
        // Changing sides makes each target differ from the one before it in this loop; a window
        // already in place might bring no ConfigureNotify to time.
        const SnapAction action = i % 2 ? SnapAction::right : SnapAction::left;
        const QRect target = WindowSnap::targetFrame(action, area, bottom).toRect();
        desktop.pointer(centre.x(), centre.y());
        desktop.key(0xffea, true);
        QElapsedTimer limit;
        limit.start();
        // The key press travels through the X server to the snapping's own connection, so events
        // have to be handled until it reports the gesture as active.
        while (!snap.active() && limit.elapsed() < 5000)
            QCoreApplication::processEvents();
        // The installed clock stands still by itself, so the gesture's time is moved on by hand
        // instead of really waiting.
        clock.advance(200);
        snap.track();
        desktop.pointer(centre.x() + (i % 2 ? 100 : -100), centre.y());
        snap.track();
        // Checked before the timing starts: with another selection the window would go elsewhere
        // and the wait below would only time out.
        if (snap.selectionValue() != action.rawValue()) {
            std::fprintf(stderr, "the gesture did not select its target\n");
            return 1;
        }
        // Started before the release is sent, so the measured time includes the round trip inside
        // key().
        clockwatch.start();
        desktop.key(0xffea, false);
        if (!desktop.waitForFrame(target)) {
            std::fprintf(stderr, "window snapping did not place the window\n");
            return 1;
        }
        ours.push_back(clockwatch.nsecsElapsed() / 1e6);
    }
    for (int i = 0; i < rounds; ++i) {
        const SnapAction action = i % 2 ? SnapAction::right : SnapAction::left;
        const QRect target = WindowSnap::targetFrame(action, area, bottom).toRect();
        const QString id = QString::number(desktop.window());
        // The target is the outer frame but windowsize sets the client area, so the extents come
        // off: a 960 wide frame with borders of 1 and 1 asks for 958. The position needs no such
        // change, as under the default north-west gravity it refers to the frame's corner.
        const QStringList arguments{QStringLiteral("windowsize"),
                                    id,
                                    QString::number(target.width() - int(extents[0] + extents[1])),
                                    QString::number(target.height() - int(extents[2] + extents[3])),
                                    QStringLiteral("windowmove"),
                                    id,
                                    QString::number(target.x()),
                                    QString::number(target.y())};
        QProcess xdotool;
        clockwatch.start();
        // Starting the process is part of the measured time.
        xdotool.start(QStringLiteral("xdotool"), arguments);
        if (!desktop.waitForFrame(target)) {
            std::fprintf(stderr, "xdotool did not place the window\n");
            return 1;
        }
        peer.push_back(clockwatch.nsecsElapsed() / 1e6);
        // The time is already taken, so the tool's exit is not counted. Waiting keeps the QProcess
        // from being destroyed while the tool still runs.
        xdotool.waitForFinished(5000);
    }
    // The comma operator sorts first and then reads the middle value, the same upper median that
    // report() prints.
    const double oursMedian = (std::sort(ours.begin(), ours.end()), ours[ours.size() / 2]);
    const double peerMedian = (std::sort(peer.begin(), peer.end()), peer[peer.size() / 2]);
    report("window snapping", ours);
    report("  of which until requested", sent);
    report("xdotool windowsize+move", peer);
    std::printf("ratio ours/xdotool (median) %.3g\n", oursMedian / peerMedian);
    snap.stop();
    Clock::install(nullptr);
    return 0;
}
