/*
 * Asks an X server how long ago it last saw input, without letting a slow server hold the caller
 * for long. The constructor keeps its connection only if the screen-saver extension is present, so
 * a null m_connection means no answer for the object's whole life. idleSeconds() sends one query
 * and polls for the reply until a deadline.
 */
#include "platform/session/X11IdleTime.h"

#include "platform/windows/X11Connection.h"

#include <QDeadlineTimer>
#include <cstdlib>
#include <poll.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace platform {

namespace {

// How long a question may wait for the server.
constexpr int kAnswerWithinMs = 100;

} // namespace

X11IdleTime::X11IdleTime(const QString &display, QObject *parent)
    : IdleTime(parent)
{
    const X11Connection x11 = connectToX11(display);
    if (!x11.connection)
        return;
    // The reply belongs to the connection's cache and must not be freed here.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(x11.connection, &xcb_screensaver_id);
    if (!extension || !extension->present) {
        xcb_disconnect(x11.connection);
        return;
    }
    m_connection = x11.connection;
    m_root = x11.root;
}

X11IdleTime::~X11IdleTime()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<double> X11IdleTime::idleSeconds() const
{
    if (!m_connection || xcb_connection_has_error(m_connection))
        return std::nullopt;
    const xcb_screensaver_query_info_cookie_t cookie = xcb_screensaver_query_info(m_connection, m_root);
    // xcb buffers requests and polling for a reply does not send them, so without the flush the
    // wait could run out on an unsent query.
    xcb_flush(m_connection);
    const QDeadlineTimer deadline(kAnswerWithinMs);
    for (;;) {
        void *answer = nullptr;
        xcb_generic_error_t *error = nullptr;
        // True means the query is finished, not that it succeeded: on an error the answer is null.
        // Both pointers are ours to free.
        if (xcb_poll_for_reply(m_connection, cookie.sequence, &answer, &error)) {
            std::free(error);
            auto *reply = static_cast<xcb_screensaver_query_info_reply_t *>(answer);
            if (!reply)
                return std::nullopt;
            const double seconds = double(reply->ms_since_user_input) / 1000.0;
            std::free(reply);
            return seconds;
        }
        const qint64 left = deadline.remainingTime();
        if (xcb_connection_has_error(m_connection) || left <= 0) {
            // A late answer is dropped when it comes.
            xcb_discard_reply(m_connection, cookie.sequence);
            return std::nullopt;
        }
        // Any traffic or a signal can end the poll early; the loop then waits only for the time
        // left, so wake-ups don't extend the deadline.
        pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&socket, 1, int(left));
    }
}

} // namespace platform

#include "moc_X11IdleTime.cpp"
