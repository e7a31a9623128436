/*
 * Starts a private bus and one dbusmock service described by a Service value, then lets a test add
 * methods, make calls and read what was called. The constructor returns only once the service owns
 * its name or m_error says why it does not. The Service is kept, because addMethod and call fall
 * back to its interface and path when they are given none. Calls are recorded by the mock process
 * in a file in m_dir, which callLog reads back.
 */
#include "support/PrivateMockBus.h"
#include "support/PrivateBusDaemon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QUuid>

namespace {
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
} // namespace

PrivateMockBus::PrivateMockBus(const Service &service)
    : m_service(service)
    , m_connection(QStringLiteral("test-mock-bus-") + QUuid::createUuid().toString(QUuid::Id128))
{
    const std::optional<QString> printed = startPrivateBusDaemon(m_bus);
    if (!printed) {
        m_error = QStringLiteral("dbus-daemon did not start");
        return;
    }
    m_address = *printed;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable and the --system or --session flag below follow the same `system` setting. They
    // have to agree, or dbusmock would look for a different bus from the one started here.
    env.insert(service.system ? QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS") : QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               m_address);
    m_daemon.setProcessEnvironment(env);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"),
                          service.system ? QStringLiteral("--system") : QStringLiteral("--session")};
    // A bare object needs name, path and interface on the command line, while a template brings
    // its own. `service.name` is still required with a template, since the wait below and later
    // calls use it.
    if (service.templateName.isEmpty())
        arguments << service.name << service.path << service.interface;
    else
        arguments << QStringLiteral("--template") << service.templateName;
    arguments << QStringLiteral("-l") << m_dir.filePath(QStringLiteral("calls.log"));
    // Debian's interpreter, where python3-dbusmock is installed.
    m_daemon.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("python3 -m dbusmock did not start");
        return;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_connection);
    const QDeadlineTimer deadline(20000);
    // Waits for the name to be owned, not just for the process to run, so that the first call from
    // a test finds the service.
    while (!bus.interface() || !bus.interface()->isServiceRegistered(service.name).value()) {
        if (deadline.hasExpired() || m_daemon.state() == QProcess::NotRunning) {
            m_error = service.name + QStringLiteral(" did not appear on the bus");
            return;
        }
        QThread::msleep(50);
    }
}

PrivateMockBus::~PrivateMockBus()
{
    // Disconnects first, then ends the mock before the bus it is connected to.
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

QString PrivateMockBus::callLog() const
{
    // The file is opened afresh each time, so every call returns the whole log up to now. The
    // result is a null string when the file cannot be opened.
    QFile log(m_dir.filePath(QStringLiteral("calls.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

bool PrivateMockBus::addMethod(const QString &name, const QString &inSignature, const QString &outSignature,
                               const QString &code, const QString &interface)
{
    // AddMethod itself goes to the mock interface; the interface in its first argument is the one
    // the new method will belong to.
    return call(kMock, QStringLiteral("AddMethod"),
                {interface.isEmpty() ? m_service.interface : interface, name, inSignature, outSignature, code});
}

bool PrivateMockBus::call(const QString &interface, const QString &method, const QVariantList &arguments,
                          const QString &path)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(m_service.name, path.isEmpty() ? m_service.path : path, interface, method);
    message.setArguments(arguments);
    // Blocks for up to 10 seconds and discards the reply's values. An error reply, a timeout and a
    // missing connection all come back as false.
    return QDBusConnection(m_connection).call(message, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}
