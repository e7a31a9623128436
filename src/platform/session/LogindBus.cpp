/*
 * Reaches logind over D-Bus and finds the object path of a login session. findSession() asks by
 * process id first; on an error reply findDisplaySession() asks for the user's object and then for
 * that user's Display property. The calls are asynchronous and chained through callbacks, so the
 * thread needs a running event loop, and a failure in the later stages ends the search without
 * calling back.
 */
#include "platform/session/LogindBus.h"

#include <QAtomicInt>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QObject>
#include <unistd.h>

namespace platform {

const QString LogindBus::service = QStringLiteral("org.freedesktop.login1");
const QString LogindBus::managerPath = QStringLiteral("/org/freedesktop/login1");
const QString LogindBus::managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString LogindBus::sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString LogindBus::propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

namespace {

const QString kUserInterface = QStringLiteral("org.freedesktop.login1.User");

// Calls `call` on `bus` and hands a successful reply to `done` on `context`'s thread.
void ask(const QDBusConnection &bus, const QDBusMessage &call, QObject *context,
         std::function<void(const QDBusMessage &)> done)
{
    // The watcher is a child of the context, so destroying the context also drops the pending
    // answer and `done` does not run.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         if (!w->isError())
                             done(w->reply());
                     });
}

} // namespace

LogindBus::LogindBus(const QString &address)
{
    // The name stays empty, which connection() and the destructor take to mean the shared system
    // bus; that one is not disconnected here.
    if (address.isEmpty())
        return;
    static QAtomicInt counter;
    // Qt keeps connections by name, so each private one needs its own: the first is numbered 0,
    // the next 1.
    m_name = QStringLiteral("vesk-logind-%1").arg(counter.fetchAndAddRelaxed(1));
    QDBusConnection::connectToBus(address, m_name);
}

LogindBus::~LogindBus()
{
    if (!m_name.isEmpty())
        QDBusConnection::disconnectFromBus(m_name);
}

QDBusConnection LogindBus::connection() const
{
    return m_name.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(m_name);
}

void LogindBus::findSession(QObject *context, std::function<void(const QString &path)> found) const
{
    const QDBusConnection bus = connection();
    if (!bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, managerPath, managerInterface, QStringLiteral("GetSessionByPID"));
    call << quint32(::getpid());
    // The callback uses this object for the fallback, so it must still exist when the reply comes,
    // unless the context goes first.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [this, context, found = std::move(found)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         const QDBusPendingReply<QDBusObjectPath> reply = *w;
                         if (!reply.isError())
                             found(reply.value().path());
                         else
                             findDisplaySession(context, found);
                     });
}

void LogindBus::findDisplaySession(QObject *context, std::function<void(const QString &path)> found) const
{
    const QDBusConnection bus = connection();
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, managerPath, managerInterface, QStringLiteral("GetUser"));
    call << quint32(::getuid());
    ask(bus, call, context, [bus, context, found](const QDBusMessage &reply) {
        // value(0) on an empty argument list gives an invalid variant, which ends as an empty
        // path.
        const QString user = reply.arguments().value(0).value<QDBusObjectPath>().path();
        if (user.isEmpty())
            return;
        QDBusMessage get = QDBusMessage::createMethodCall(service, user, propertiesInterface, QStringLiteral("Get"));
        get << kUserInterface << QStringLiteral("Display");
        ask(bus, get, context, [found](const QDBusMessage &answer) {
            // Display is the session's identifier and object path, "/" for none.
            const QDBusArgument display =
                answer.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
            QString id;
            QDBusObjectPath path;
            // The property is wrapped in a variant that holds a structure, and its fields must be
            // read in the order they were written: identifier, then path.
            display.beginStructure();
            display >> id >> path;
            display.endStructure();
            if (!id.isEmpty() && path.path() != QLatin1String("/"))
                found(path.path());
        });
    });
}

} // namespace platform
