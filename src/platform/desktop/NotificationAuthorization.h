#pragma once

#include <QObject>
#include <functional>

namespace platform {

// Whether the application may post notifications, in the system's terms:
// 0 not determined, 1 denied, 2 authorized, 3 provisional, 4 ephemeral.
//
// The desktop notification service (org.freedesktop.Notifications on the
// session bus) has no per-application permission: when the service answers,
// the application counts as authorized; when there is no session bus or no
// such service, as denied. Asking for permission asks the service again.
class NotificationAuthorization
{
public:
    enum Status { NotDetermined = 0, Denied = 1, Authorized = 2, Provisional = 3, Ephemeral = 4 };

    virtual ~NotificationAuthorization() = default;
    // Answers on the main thread, later, through `done` (never synchronously
    // blocking on the bus). `context` ends the wait when it is destroyed.
    virtual void currentStatus(QObject *context, std::function<void(int status)> done) = 0;
    // The system's permission request; `done` gets whether it was granted.
    virtual void requestAuthorization(QObject *context, std::function<void(bool granted)> done) = 0;

    // The desktop notification service of this host.
    static NotificationAuthorization &system();
};

} // namespace platform
