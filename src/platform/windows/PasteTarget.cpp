/*
 * Finds the application in front, gives a window the focus and types Control+V, over an X
 * connection of its own. A window becomes an application identifier in steps: its process id leads
 * to the desktop file named in the process environment, then to the systemd unit in its cgroup,
 * and the window class is the last resort. The faked keys go to whatever holds the focus at that
 * moment, so the wanted window must be activated before typePaste.
 */
#include "platform/windows/PasteTarget.h"

#include "platform/windows/FrontmostApplication.h"
#include "platform/windows/X11Connection.h"

#include <QFile>
#include <QFileInfo>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Set by tests and not owned here; null means the host's own target.
PasteTarget *g_testing = nullptr;

constexpr xcb_keysym_t controlKey = 0xffe3; // Control_L
constexpr xcb_keysym_t vKey = 0x0076;       // v

// Reads at most 1 MiB. A file that cannot be opened, such as the environ of another user's
// process, gives an empty array, so the search moves on to its next source.
QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(1 << 20) : QByteArray();
}

// "app-gnome-org.example.Editor-1234.scope", "app-org.example.Editor@ab12.service"
// → "org.example.Editor"; dashes inside the id are escaped as \x2d.
QString idOfUnit(QString unit)
{
    if (!unit.startsWith(QLatin1String("app-")))
        return {};
    unit.remove(0, 4);
    if (unit.endsWith(QLatin1String(".scope"))) {
        unit.chop(6);
        // The last dash separates the trailing number: "gnome-org.example.Editor-1234" becomes
        // "gnome-org.example.Editor".
        const qsizetype dash = unit.lastIndexOf(QLatin1Char('-'));
        if (dash <= 0)
            return {};
        unit.truncate(dash);
    } else if (unit.endsWith(QLatin1String(".service"))) {
        unit.chop(8);
        // The instance after the @ is optional; without it the whole name stays.
        const qsizetype at = unit.indexOf(QLatin1Char('@'));
        if (at >= 0)
            unit.truncate(at);
    } else {
        return {};
    }
    // Drops a launcher prefix such as "gnome-". Dashes of the id itself are still escaped at this
    // point, so unescaping must come after the split.
    QString id = unit.section(QLatin1Char('-'), -1);
    id.replace(QLatin1String("\\x2d"), QLatin1String("-"));
    return id;
}

} // namespace

QString PasteTarget::desktopIdOfProcess(const QString &procRoot, std::uint32_t pid)
{
    const QString base = procRoot + QLatin1Char('/') + QString::number(pid);
    for (const QByteArray &entry : readSmallFile(base + QStringLiteral("/environ")).split('\0')) {
        if (entry.startsWith("GIO_LAUNCHED_DESKTOP_FILE=")) {
            // 26 is the length of "GIO_LAUNCHED_DESKTOP_FILE=". A path ending in
            // "/org.example.Editor.desktop" yields "org.example.Editor".
            const QString name = QFileInfo(QString::fromUtf8(entry.mid(26))).fileName();
            // The size check rules out a bare ".desktop", whose id would be empty.
            if (name.endsWith(QLatin1String(".desktop")) && name.size() > 8)
                return name.chopped(8);
        }
    }
    for (const QByteArray &line : readSmallFile(base + QStringLiteral("/cgroup")).split('\n')) {
        const QString unit = QString::fromUtf8(line).section(QLatin1Char('/'), -1);
        const QString id = idOfUnit(unit);
        if (!id.isEmpty())
            return id;
    }
    return {};
}

PasteTarget &PasteTarget::shared()
{
    if (g_testing)
        return *g_testing;
    // Connects on the first call made without a test target, so tests that install one beforehand
    // need no X server.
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
    // The reply belongs to xcb's cache for the connection and must not be freed.
    const xcb_query_extension_reply_t *test = xcb_get_extension_data(m_connection, &xcb_test_id);
    // Assigned only once a connection exists; typePaste checks this flag alone before it sends.
    m_hasTest = test && test->present;
}

X11PasteTarget::~X11PasteTarget()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::uint32_t X11PasteTarget::atom(const char *name) const
{
    return platform::internAtom(m_connection, name);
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
        // A missing property still yields a reply, with no type and no data, so both are checked
        // before the value is read.
        if (reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4)
            window = *static_cast<std::uint32_t *>(xcb_get_property_value(reply));
        std::free(reply);
    }
    // Where no window manager publishes the active window, the input focus stands in for it.
    if (window == 0) {
        if (xcb_get_input_focus_reply_t *focus =
                xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)) {
            // 0 (none) and 1 (pointer root) are special focus values, not windows.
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
    // Zeroing the event keeps its unused data words from sending stray stack contents.
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // from a pager-like tool: the user asked
    message.data.data32[1] = XCB_CURRENT_TIME;
    // The request goes to the root window with the substructure masks, because that is where a
    // window manager listens for it.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    // Where no window manager answers the request, the focus is set directly.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    // xcb buffers requests; without the flush they could stay unsent.
    xcb_flush(m_connection);
    drain();
}

void X11PasteTarget::typePaste()
{
    if (!m_hasTest)
        return;
    // The symbol table is fetched anew for each paste, so a changed keyboard layout is followed.
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
    if (!symbols)
        return;
    xcb_keycode_t *control = xcb_key_symbols_get_keycode(symbols, controlKey);
    xcb_keycode_t *v = xcb_key_symbols_get_keycode(symbols, vKey);
    // Either list may be null or begin with 0 when the layout lacks the key; then nothing is
    // typed.
    if (control && v && control[0] && v[0]) {
        // Control goes down first and up last, so that v is pressed and released while it is held.
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, control[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, v[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, v[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, control[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }
    // The keycode lists belong to the caller, and free accepts null, so the cleanup also holds
    // when a key was not found.
    std::free(control);
    std::free(v);
    xcb_key_symbols_free(symbols);
    drain();
}

QString X11PasteTarget::activeApplication()
{
    const std::uint32_t window = activeWindow();
    if (!m_connection || window == 0)
        return {};
    std::uint32_t pid = 0;
    const xcb_get_property_cookie_t pidCookie =
        xcb_get_property(m_connection, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, pidCookie, nullptr)) {
        if (reply->type == XCB_ATOM_CARDINAL && xcb_get_property_value_length(reply) >= 4)
            pid = *static_cast<std::uint32_t *>(xcb_get_property_value(reply));
        std::free(reply);
    }
    // A window that does not state its process leaves pid at 0 and goes straight to its class.
    if (pid != 0) {
        const QString id = desktopIdOfProcess(QStringLiteral("/proc"), pid);
        if (!id.isEmpty())
            return id;
    }
    // WM_CLASS: the instance name, then the class name.
    QString windowClass;
    // The length counts 4-byte units, so up to 1024 bytes are read.
    const xcb_get_property_cookie_t classCookie =
        xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, classCookie, nullptr)) {
        const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        // "code\0Code\0" splits into "code", "Code" and an empty part, and "Code" is taken. With
        // the class name absent or empty, the instance name is used.
        const QList<QByteArray> parts = value.split('\0');
        windowClass = QString::fromUtf8(parts.size() > 1 && !parts.at(1).isEmpty() ? parts.at(1) : parts.value(0));
        std::free(reply);
    }
    drain();
    return FrontmostApplication::bundleIdForWindowClass(windowClass);
}

} // namespace platform
