/*
 * Locks the login session through logind and asks whether it is locked. Both requests go through
 * send(), which picks the bus by connection name and delivers the reply later through the event
 * loop. The object m_calls is the context of those replies, so its lifetime decides whether a
 * callback still runs.
 */
#include "platform/session/SessionLock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QObject>
#include <QUuid>

namespace platform {

namespace {

SessionLock *g_installed = nullptr;

const QString kLogind = QStringLiteral("org.freedesktop.login1");
// The caller's own session, or the user's display session when the caller
// belongs to none.
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");

} // namespace

SessionLock &SessionLock::shared()
{
    if (g_installed)
        return *g_installed;
    static LogindSessionLock host;
    return host;
}

void SessionLock::install(SessionLock *lock)
{
    g_installed = lock;
}

LogindSessionLock::LogindSessionLock(const QString &address)
    : m_calls(std::make_unique<QObject>())
{
    if (!address.isEmpty()) {
        // A fresh UUID keeps two objects from sharing one named connection, which either
        // destructor would then close for both.
        m_connection = QStringLiteral("vesk-session-lock-") + QUuid::createUuid().toString(QUuid::Id128);
        QDBusConnection::connectToBus(address, m_connection);
    }
}

LogindSessionLock::~LogindSessionLock()
{
    // Goes first: it deletes the pending watchers and queued calls, so no caller's callback runs
    // while or after the connection is closed.
    m_calls.reset();
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
}

namespace {

// Sends `message` and hands its reply to `done` on `context`'s thread; a bus
// that is not there gives an error reply at once.
void send(const QString &connection, const QDBusMessage &message, QObject *context,
          std::function<void(const QDBusMessage &reply)> done)
{
    QDBusConnection bus = connection.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(connection);
    if (!bus.isConnected()) {
        // Queued rather than called directly, so `done` does not run before send() returns, just
        // as with a real reply.
        QMetaObject::invokeMethod(
            context, [done = std::move(done)] { done(QDBusMessage::createError(QString(), QString())); },
            Qt::QueuedConnection);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         done(w->reply());
                     });
}

} // namespace

void LogindSessionLock::lock(std::function<void(bool taken)> done)
{
    const QDBusMessage message =
        QDBusMessage::createMethodCall(kLogind, kSessionPath, kSession, QStringLiteral("Lock"));
    // A normal reply tells that logind took the request, not that a locker has drawn its screen.
    send(m_connection, message, m_calls.get(),
         [done = std::move(done)](const QDBusMessage &reply) { done(reply.type() == QDBusMessage::ReplyMessage); });
}

void LogindSessionLock::isLocked(std::function<void(bool locked)> done)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        kLogind, kSessionPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << kSession << QStringLiteral("LockedHint");
    send(m_connection, message, m_calls.get(), [done = std::move(done)](const QDBusMessage &reply) {
        // An error or an empty reply counts as not locked, so a false answer also covers an
        // unknown state.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            done(false);
            return;
        }
        const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
        // The type is checked because toBool() would also turn a string such as "yes" into true.
        done(value.metaType() == QMetaType::fromType<bool>() && value.toBool());
    });
}

} // namespace platform
