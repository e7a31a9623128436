#include "foundation/Clock.h"
#include "platform/windows/X11GlobalInput.h"
#include "platform/windows/X11PointerSource.h"
#include "platform/windows/X11WindowPlacement.h"
#include "support/ScaledRun.h"
#include "tools/SnapPanels.h"
#include "tools/ToolsSettings.h"
#include "tools/WindowSnap.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace {

// A private X server with openbox managing it, and one window of a second
// program that openbox made the active one.
class ManagedDesktop
{
public:
    ManagedDesktop()
    {
        for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                m_missing = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
                return;
            }
        }
        m_server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"});
        if (!m_server.waitForReadyRead(10000)) {
            m_missing = QStringLiteral("Xvfb did not start");
            return;
        }
        m_display = ":" + QString::fromLatin1(m_server.readLine()).trimmed();
        m_connection = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(m_connection)) {
            m_missing = QStringLiteral("the private server refused the connection");
            return;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // openbox keeps its files under a home of its own.
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path() + QStringLiteral("/.cache"));
        m_manager.setProcessEnvironment(env);
        // openbox runs its start-up command once it manages the screen:
        // a mark on the root window tells the test so.
        m_manager.start(QStringLiteral("openbox"),
                        {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                         QStringLiteral("xprop -root -f VESK_TEST_READY 32c -set VESK_TEST_READY 1")});
        if (!QTest::qWaitFor([this] { return !words(m_root, "VESK_TEST_READY").isEmpty(); }, 20000)) {
            m_missing = QStringLiteral("openbox did not take the screen");
            return;
        }
        m_window = xcb_generate_id(m_connection);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 300, 200, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
        if (!QTest::qWaitFor([this] { return words(m_window, "_NET_FRAME_EXTENTS").size() == 4; }, 20000)) {
            m_missing = QStringLiteral("openbox did not manage the window");
            return;
        }
        // Activated as a pager would: openbox need not focus a new window
        // of a program that never had the focus.
        const quint32 activate[5] = {2, 0, 0, 0, 0};
        send("_NET_ACTIVE_WINDOW", activate);
        if (!QTest::qWaitFor(
                [this] { return active() == m_window && words(m_window, "_NET_FRAME_EXTENTS").size() == 4; }, 20000))
            m_missing = QStringLiteral("openbox did not activate the window");
    }
    ~ManagedDesktop()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_manager.terminate();
        m_manager.waitForFinished(5000);
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    // Empty when the desktop is up; else why it is not.
    QString missing() const { return m_missing; }
    QString display() const { return m_display; }

    // The work area openbox announces, as Qt's screens would give it.
    SnapScreen screen()
    {
        const QList<quint32> area = words(m_root, "_NET_WORKAREA");
        const QRectF visible = area.size() >= 4 ? QRectF(area[0], area[1], area[2], area[3]) : QRectF(0, 0, 1280, 800);
        return {QRectF(0, 0, 1280, 800), visible};
    }

    // The window's outer frame on the screen, decorations included.
    QRect frame()
    {
        xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, m_window, m_root, 0, 0), nullptr);
        xcb_get_geometry_reply_t *size =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_window), nullptr);
        const QList<quint32> extents = words(m_window, "_NET_FRAME_EXTENTS");
        QRect frame;
        if (at && size && extents.size() == 4) {
            frame = QRect(at->dst_x - int(extents[0]), at->dst_y - int(extents[2]),
                          size->width + int(extents[0] + extents[1]), size->height + int(extents[2] + extents[3]));
        }
        std::free(at);
        std::free(size);
        return frame;
    }

    // Asks openbox to maximize the window and waits until it is.
    bool maximize()
    {
        const quint32 data[5] = {1, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0};
        send("_NET_WM_STATE", data);
        return QTest::qWaitFor([this] { return isMaximized(); }, 10000);
    }
    bool isMaximized()
    {
        const QList<quint32> state = words(m_window, "_NET_WM_STATE");
        return state.contains(atom("_NET_WM_STATE_MAXIMIZED_VERT"))
               || state.contains(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    }

    // A key of the keysym goes down or up, as the keyboard sends it (XTEST).
    // xdotool is not used for keys: it presses Alt_L along with Alt_R, and
    // another modifier cancels a gesture.
    bool key(xcb_keysym_t keysym, bool down)
    {
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const bool found = codes && codes[0] != XCB_NO_SYMBOL;
        if (found) {
            xcb_test_fake_input(m_connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, codes[0], XCB_CURRENT_TIME,
                                XCB_NONE, 0, 0, 0);
            // The server has handled it once this round trip is back.
            std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        }
        std::free(codes);
        xcb_key_symbols_free(symbols);
        return found;
    }

    // Runs xdotool with `arguments` on the private server; once it has
    // ended the server has handled what it sent.
    bool xdotool(const QStringList &arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral("xdotool"), arguments);
        return tool.waitForFinished(30000) && tool.exitCode() == 0;
    }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        return env;
    }
    // A client message about the window to the window manager.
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
    quint32 active() { return words(m_root, "_NET_ACTIVE_WINDOW").value(0); }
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

    QString m_missing;
    QTemporaryDir m_home;
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
};

// Window Snap on the desktop's X server, held with the right Option key, on
// a clock of the test's own (installed while it lives, before the input is
// watched).
struct SnapOnServer
{
    explicit SnapOnServer(const ManagedDesktop &desktop)
        : input((prepare(clock), desktop.display()))
        , windows(desktop.display())
        , snap(input, windows)
    {
    }
    ~SnapOnServer() { Clock::install(nullptr); }
    SnapOnServer(const SnapOnServer &) = delete;
    SnapOnServer &operator=(const SnapOnServer &) = delete;

    ManualClock clock;
    platform::X11GlobalInput input;
    platform::X11WindowPlacement windows;
    WindowSnap snap;

private:
    static void prepare(ManualClock &clock)
    {
        Clock::install(&clock);
        ToolsSettings::windowSnapEnabled.set(true);
        ToolsSettings::windowSnapTrigger.set(SnapTrigger::rightOption);
    }
};

} // namespace

TEST(WindowSnapOnAnXServerTest, HoldingRightAltAndFlickingLeftSnapsTheActiveWindowUnlessEscCancels)
{
    ManagedDesktop desktop;
    if (!desktop.missing().isEmpty())
        GTEST_SKIP() << desktop.missing().toStdString();
    SnapOnServer run(desktop);
    auto &[clock, input, windows, snap] = run;
    const SnapScreen screen = desktop.screen();
    snap.setScreensForTesting({screen});
    EXPECT_TRUE(snap.trusted());
    snap.start();
    ASSERT_TRUE(input.isWatching());

    const QRect before = desktop.frame();
    ASSERT_TRUE(before.isValid());
    struct Case
    {
        const char *name;
        bool maximized; // the window is maximized first
        int dx;         // the flick
        bool cancel;    // Esc before the release
        std::optional<SnapAction> target;
    };
    const Case cases[] = {
        {"Esc", false, -100, true, std::nullopt},
        {"release", false, -100, false, SnapAction::left},
        {"maximized window", true, 100, false, SnapAction::right},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.maximized) {
            ASSERT_TRUE(desktop.maximize());
        }
        ASSERT_TRUE(desktop.xdotool({"mousemove", "640", "400"}));
        ASSERT_TRUE(desktop.key(0xffea, true)); // Alt_R
        ASSERT_TRUE(QTest::qWaitFor([&snap] { return snap.active(); }, 10000)) << "the key was not seen";
        clock.advance(200);
        snap.track();
        ASSERT_TRUE(desktop.xdotool({"mousemove_relative", "--", QString::number(c.dx), "0"}));
        snap.track();
        EXPECT_EQ(snap.selectionValue(), int(c.dx < 0 ? SnapAction::left : SnapAction::right));
        if (c.cancel) {
            ASSERT_TRUE(desktop.key(0xff1b, true) && desktop.key(0xff1b, false)); // Escape
            ASSERT_TRUE(QTest::qWaitFor([&snap] { return !snap.active(); }, 10000));
        }
        QSignalSpy seen(&input, &platform::GlobalInput::keyEvent);
        QSignalSpy placed(&snap, &WindowSnap::placed);
        ASSERT_TRUE(desktop.key(0xffea, false));
        ASSERT_TRUE(seen.count() || seen.wait(10000)) << "the release was not seen";
        if (!c.target) {
            EXPECT_EQ(placed.count(), 0);
            EXPECT_EQ(desktop.frame(), before);
            continue;
        }
        EXPECT_EQ(placed.count(), 1);
        const QRect target = WindowSnap::targetFrame(*c.target, screen.visible, 800).toRect();
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.frame() == target; }, 10000))
            << "frame " << desktop.frame().x() << "," << desktop.frame().y() << " " << desktop.frame().width() << "×"
            << desktop.frame().height();
        EXPECT_FALSE(desktop.isMaximized());
    }
    snap.stop();
}

// On a screen scaled by 2 the server counts twice the pixels that Qt's
// screens, the wheel and the preview count in: the wheel comes up under the
// pointer and the window fills the screen's half, not a quarter of it, and
// the pointer reads in the same points as the status panel and the notch
// compare it with.
TEST(WindowSnapOnAnXServerTest, OnAScreenScaledByTwoTheWheelIsUnderThePointerAndTheWindowFillsTheHalf)
{
    if (!ScaledRun::inChildAt(2))
        return;
    ManagedDesktop desktop;
    if (!desktop.missing().isEmpty())
        GTEST_SKIP() << desktop.missing().toStdString();
    SnapOnServer run(desktop);
    auto &[clock, input, windows, snap] = run;
    // The 1280 × 800 pixels of the server as Qt's screens give them.
    const SnapScreen native = desktop.screen();
    const SnapScreen screen{QRectF(0, 0, 640, 400), QRectF(native.visible.topLeft() / 2, native.visible.size() / 2)};
    snap.setScreensForTesting({screen});
    snap.start();
    ASSERT_TRUE(input.isWatching());

    ASSERT_TRUE(desktop.xdotool({"mousemove", "600", "300"}));
    EXPECT_EQ(input.pointer(), QPointF(300, 150));
    qputenv("DISPLAY", desktop.display().toLocal8Bit());
    const std::unique_ptr<X11PointerSource> pointer(X11PointerSource::connectToServer());
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->position(), QPointF(300, 150));

    ASSERT_TRUE(desktop.key(0xffea, true)); // Alt_R
    ASSERT_TRUE(QTest::qWaitFor([&snap] { return snap.active(); }, 10000)) << "the key was not seen";
    clock.advance(200);
    snap.track();
    ASSERT_TRUE(snap.panels().hasWheel());
    EXPECT_EQ(QRectF(snap.panels().wheel()->geometry()).center(), QPointF(300, 150));
    ASSERT_TRUE(desktop.xdotool({"mousemove_relative", "--", "-100", "0"}));
    snap.track();
    EXPECT_EQ(snap.selectionValue(), int(SnapAction::left));
    QSignalSpy seen(&input, &platform::GlobalInput::keyEvent);
    ASSERT_TRUE(desktop.key(0xffea, false));
    ASSERT_TRUE(seen.count() || seen.wait(10000)) << "the release was not seen";
    const QRect half = WindowSnap::targetFrame(SnapAction::left, screen.visible, 400).toRect();
    const QRect target(half.topLeft() * 2, half.size() * 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.frame() == target; }, 10000))
        << "frame " << desktop.frame().x() << "," << desktop.frame().y() << " " << desktop.frame().width() << "×"
        << desktop.frame().height() << ", wanted " << target.width() << "×" << target.height();
    snap.stop();
}
