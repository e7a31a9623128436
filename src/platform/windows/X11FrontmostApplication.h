#pragma once

#include "platform/windows/FrontmostApplication.h"

#include <cstdint>

class QSocketNotifier;
struct xcb_connection_t;

namespace platform {

// Follows the window manager's _NET_ACTIVE_WINDOW on the root window and
// names the application of the active window by its WM_CLASS. An active
// window that is destroyed while the property still names it (a window
// manager with nothing else to focus may leave it so) leaves no application
// in front. Without an X display, or with no window manager setting the
// property, no application is ever in front.
class X11FrontmostApplication final : public FrontmostApplication
{
    Q_OBJECT
public:
    explicit X11FrontmostApplication(const QString &display = {}, QObject *parent = nullptr);
    ~X11FrontmostApplication() override;

    QString bundleId() const override { return m_bundleId; }

private:
    void readEvents();
    void refresh();
    uint32_t atom(const char *name) const;

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    uint32_t m_activeAtom = 0;
    // The active window last read, watched for its destruction.
    uint32_t m_active = 0;
    QSocketNotifier *m_notifier = nullptr;
    QString m_bundleId;
};

} // namespace platform
