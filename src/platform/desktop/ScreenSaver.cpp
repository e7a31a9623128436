/*
 * Controls the desktop's screen saver through asynchronous D-Bus calls, or through an installed
 * replacement. Each operation looks its connection up by name, empty meaning the session bus, and
 * does without the service when that is not connected. Watchers for calls that report back hang on
 * `m_calls`, so their callbacks end with the object. A cookie of 0 stands for no inhibition
 * throughout.
 */
#include "platform/desktop/ScreenSaver.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QUuid>

namespace platform {

namespace {

// A plain pointer without locking or ownership: the installer keeps the object alive until another
// or nullptr is installed.
ScreenSaver *g_installed = nullptr;

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

QDBusMessage call(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    return message;
}

// The session bus, or the private one of that connection name.
QDBusConnection busNamed(const QString &name)
{
    return name.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(name);
}

} // namespace

ScreenSaver &ScreenSaver::shared()
{
    if (g_installed)
        return *g_installed;
    // Built on the first call that finds nothing installed, so a process that installs its own
    // beforehand does not create it.
    static DBusScreenSaver host;
    return host;
}

void ScreenSaver::install(ScreenSaver *screenSaver)
{
    g_installed = screenSaver;
}

DBusScreenSaver::DBusScreenSaver(const QString &address)
    : m_calls(std::make_unique<QObject>())
{
    if (!address.isEmpty()) {
        // The name is unique to each object, so destroying one cannot close another's connection.
        // A failed connection is not reported here; later calls find it disconnected.
        m_connection = QStringLiteral("vesk-screensaver-") + QUuid::createUuid().toString(QUuid::Id128);
        QDBusConnection::connectToBus(address, m_connection);
    }
}

DBusScreenSaver::~DBusScreenSaver()
{
    // Pending watchers go first, so that closing the connection cannot make them call back into a
    // half-destroyed object.
    m_calls.reset();
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
}

void DBusScreenSaver::inhibit(const QString &reason, std::function<void(quint32 cookie)> done)
{
    QDBusConnection bus = busNamed(m_connection);
    if (!bus.isConnected()) {
        // Queued to keep the answer asynchronous even without a bus, and bound to `m_calls`, so it
        // is dropped if this object is destroyed first.
        QMetaObject::invokeMethod(
            m_calls.get(), [done = std::move(done)] { done(0); }, Qt::QueuedConnection);
        return;
    }
    const QString application = QCoreApplication::applicationName();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call(QStringLiteral("Inhibit"), {application, reason})),
                                                m_calls.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_calls.get(),
                     [done = std::move(done)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         // The watcher is still valid here, since `deleteLater` waits for the
                         // event loop. A refusal, a missing service and a reply of the wrong type
                         // all become 0.
                         const QDBusPendingReply<quint32> reply = *w;
                         done(reply.isError() ? 0 : reply.value());
                     });
}

void DBusScreenSaver::uninhibit(quint32 cookie)
{
    QDBusConnection bus = busNamed(m_connection);
    // A cookie of 0 came from a failed `inhibit`, so there is nothing to release. The reply is not
    // awaited.
    if (cookie != 0 && bus.isConnected())
        bus.asyncCall(call(QStringLiteral("UnInhibit"), {cookie}));
}

void DBusScreenSaver::activate()
{
    QDBusConnection bus = busNamed(m_connection);
    if (!bus.isConnected())
        return;
    auto *watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(call(QStringLiteral("SetActive"), {true})), m_calls.get());
    // Captures the connection name by value, so the callback looks up the same bus without needing
    // `this`.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_calls.get(), [name = m_connection](auto *w) {
        w->deleteLater();
        // The second service is tried only after the first call fails, so a desktop answering both
        // is asked once.
        if (!w->isError())
            return;
        // GNOME Shell answers on its own name only.
        QDBusMessage gnome = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
            QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("SetActive"));
        gnome << true;
        // The last attempt: its reply is ignored.
        busNamed(name).asyncCall(gnome);
    });
}

} // namespace platform
