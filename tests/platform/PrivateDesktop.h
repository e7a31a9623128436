#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

// A private X server without a window manager: the test plays the window
// manager's part and names the active window on the root itself, and plays
// the user with xdotool.
class PrivateDesktop
{
public:
    PrivateDesktop()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            return;
        m_server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        if (!m_server.waitForReadyRead(10000))
            return;
        m_display = ":" + QString::fromLatin1(m_server.readLine()).trimmed();
        m_connection = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            m_display.clear();
            return;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~PrivateDesktop()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QString display() const { return m_display; }

    // A window of class `windowClass`, made the active one.
    void activate(const char *windowClass)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        QByteArray value(windowClass);
        value = value + '\0' + value + '\0';
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(value.size()), value.constData());
        const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, active, XCB_ATOM_WINDOW, 32, 1, &window);
        xcb_flush(m_connection);
        m_active = window;
    }

    // The window last made active goes away, and the root goes on naming it
    // as the active one.
    void destroyActive()
    {
        xcb_destroy_window(m_connection, m_active);
        xcb_flush(m_connection);
    }

    // Moves the pointer to (x, y) as input from a device would (xdotool, through
    // the XTEST extension); false when xdotool is missing or failed.
    bool movePointer(int x, int y)
    {
        QProcess xdotool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        xdotool.setProcessEnvironment(env);
        xdotool.start(QStringLiteral("xdotool"), {"mousemove", QString::number(x), QString::number(y)});
        return xdotool.waitForFinished(30000) && xdotool.exitStatus() == QProcess::NormalExit
               && xdotool.exitCode() == 0;
    }

    // The key of keycode `keycode` pressed and released as a keyboard would
    // (XTEST); once this returns the server has handled both.
    void pressKey(xcb_keycode_t keycode)
    {
        for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)})
            xcb_test_fake_input(m_connection, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    QProcess m_server;
    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_active = 0;
};
