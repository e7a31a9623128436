/*
 * Starts a private bus with one dbusmock template on it and publishes the bus address in
 * VESK_TEST_SYSTEM_BUS. The constructor needs its own connection only to see `service` appear, and
 * drops it before publishing. The variable is set only when every step succeeded, and the
 * destructor removes it before the processes end.
 */
#include "support/PrivateSystemBus.h"
#include "support/PrivateBusDaemon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>
#include <QUuid>

PrivateSystemBus::PrivateSystemBus(const QString &templatePath, const QString &service)
{
    const std::optional<QString> printed = startPrivateBusDaemon(m_bus);
    if (!printed) {
        m_error = QStringLiteral("dbus-daemon did not start");
        return;
    }
    const QString address = *printed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // dbusmock finds the bus through the session variable, even though the bus plays the system
    // bus for the code under test.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    m_service.setProcessEnvironment(env);
    m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter, where python3-dbusmock is installed.
    m_service.start(QStringLiteral("/usr/bin/python3"),
                    {"-m", "dbusmock", "--template", templatePath, "-l", m_dir.filePath(QStringLiteral("calls.log"))});
    if (!m_service.waitForStarted(5000)) {
        m_error = QStringLiteral("python3 -m dbusmock did not start");
        return;
    }
    const QString name = QStringLiteral("private-system-bus-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The inner scope destroys this handle before disconnectFromBus, since QtDBus keeps a
        // connection open as long as a QDBusConnection refers to it.
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        const QDeadlineTimer deadline(15000);
        while (!bus.interface() || !bus.interface()->isServiceRegistered(service).value()) {
            if (deadline.hasExpired() || m_service.state() == QProcess::NotRunning) {
                m_error = service + QStringLiteral(" did not appear on the bus");
                // Leaves only the loop, so the connection is still closed below; the stored error
                // then keeps the address from being published.
                break;
            }
            QThread::msleep(50);
        }
    }
    QDBusConnection::disconnectFromBus(name);
    if (m_error.isEmpty())
        qputenv("VESK_TEST_SYSTEM_BUS", address.toUtf8());
}

PrivateSystemBus::~PrivateSystemBus()
{
    qunsetenv("VESK_TEST_SYSTEM_BUS");
    // The service ends before its bus, each with 3 seconds to exit before it is killed.
    for (QProcess *process : {&m_service, &m_bus}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(3000);
        }
    }
}
