/*
 * Derives notification permission from whether the notification service replies on the session
 * bus. Both public calls go through `probe`, which makes one asynchronous D-Bus call and reduces
 * the outcome to a Boolean; they differ only in how they hand that on.
 */
#include "platform/desktop/NotificationAuthorization.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {

namespace {

class DesktopNotifications : public NotificationAuthorization
{
public:
    void currentStatus(QObject *context, std::function<void(int)> done) override
    {
        probe(context, [done](bool up) { done(up ? Authorized : Denied); });
    }

    void requestAuthorization(QObject *context, std::function<void(bool)> done) override
    {
        probe(context, std::move(done));
    }

private:
    // Asks the notification service for its server information; any answer
    // means it exists (D-Bus starts an activatable one on the way).
    static void probe(QObject *context, std::function<void(bool)> done)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            // Queued, so `done` does not run inside the caller's own call, just as with a real
            // reply.
            QMetaObject::invokeMethod(
                context, [done] { done(false); }, Qt::QueuedConnection);
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetServerInformation"));
        // No reply within 3000 ms counts as an error. The watcher is a child of `context`, so
        // destroying `context` drops the pending answer and `done` is not called.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000), context);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [done, watcher] {
            done(!watcher->isError());
            watcher->deleteLater();
        });
    }
};

} // namespace

NotificationAuthorization &NotificationAuthorization::system()
{
    static DesktopNotifications instance;
    return instance;
}

} // namespace platform
