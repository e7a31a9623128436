#pragma once

#include "platform/session/IdleTime.h"

#include <cstdint>

struct xcb_connection_t;

namespace platform {

// Idle time from an X server's screen-saver extension (MIT-SCREEN-SAVER): the
// milliseconds since the server last saw input from any device. Talks to the
// server on a connection of its own and waits a tenth of a second at most for
// an answer, saying "unknown" when none comes. Cannot answer without a
// reachable X server that has the extension.
class X11IdleTime final : public IdleTime
{
    Q_OBJECT
public:
    // The display named in DISPLAY, or `display`.
    explicit X11IdleTime(const QString &display = {}, QObject *parent = nullptr);
    ~X11IdleTime() override;

    std::optional<double> idleSeconds() const override;
    bool canAnswer() const override { return m_connection != nullptr; }

private:
    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
};

} // namespace platform
