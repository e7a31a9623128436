/*
 * Runs dbusmock's notification daemon on a private session bus, so that a test can see which
 * notifications were sent and play the user's response. The constructor starts the bus, then the
 * daemon, and waits until the notification name is owned; a failure on the way ends up in m_error.
 * From then on, information flows two ways: callLog reads what the daemon received, and the emit
 * methods make the daemon send signals through emitSignal.
 */
#include "support/PrivateNotificationBus.h"
#include "support/PrivateBusDaemon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QUuid>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

PrivateNotificationBus::PrivateNotificationBus(const QString &capabilities)
    : m_connection(QStringLiteral("test-notification-bus-") + QUuid::createUuid().toString(QUuid::Id128))
{
    const std::optional<QString> printed = startPrivateBusDaemon(m_bus);
    if (!printed) {
        m_error = QStringLiteral("dbus-daemon did not start");
        return;
    }
    m_address = *printed;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the daemon's environment is changed. The test process keeps its own session bus, and
    // code under test has to be given address().
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_daemon.setProcessEnvironment(env);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter, where python3-dbusmock is installed.
    QStringList arguments{"-m", "dbusmock", "--template", "notification_daemon", "-l", m_dir.filePath("calls.log")};
    // The -p option takes the template's parameters as JSON. For example, "body actions" becomes
    // {"capabilities": "body actions"}; the text is inserted as it is, without escaping.
    if (!capabilities.isEmpty())
        arguments << QStringLiteral("-p") << QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities);
    m_daemon.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("python3 -m dbusmock did not start");
        return;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_connection);
    const QDeadlineTimer deadline(15000);
    // Polls every 50 ms for at most 15 seconds, and stops early if the daemon has exited.
    while (!bus.interface() || !bus.interface()->isServiceRegistered(kService).value()) {
        if (deadline.hasExpired() || m_daemon.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("the notification daemon did not appear on the bus");
            return;
        }
        QThread::msleep(50);
    }
}

PrivateNotificationBus::~PrivateNotificationBus()
{
    // Closes the test's connection, then ends the daemon, and only then the bus it depends on.
    QDBusConnection::disconnectFromBus(m_connection);
    for (QProcess *process : {&m_daemon, &m_bus}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(3000);
        }
    }
}

QString PrivateNotificationBus::callLog() const
{
    // The daemon writes this file through its -l option; a file that cannot be opened reads as a
    // null string.
    QFile log(m_dir.filePath("calls.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

bool PrivateNotificationBus::emitActionInvoked(uint id, const QString &actionKey)
{
    // The signature "us" is the notification id as an unsigned integer followed by the action key,
    // in the same order as the list.
    return emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {id, actionKey});
}

bool PrivateNotificationBus::emitClosed(uint id)
{
    // The second value is the reason for closing, which the desktop notification specification
    // defines as 2 for a dismissal by the user.
    return emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {id, 2u});
}

bool PrivateNotificationBus::emitSignal(const QString &name, const QString &signature, const QVariantList &args)
{
    QVariantList wrapped;
    // EmitSignal expects an array of variants, so an id and an action key of different types can
    // share one list.
    for (const QVariant &arg : args)
        wrapped << QVariant::fromValue(QDBusVariant(arg));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                       QStringLiteral("EmitSignal"));
    call << QString() << name << signature << wrapped;
    // True says that the mock accepted the request; the signal reaches listeners separately, so a
    // test still has to wait for its effect.
    return QDBusConnection(m_connection).call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}
