/*
 * Translates two D-Bus signals into Qt signals for system sleep and display sleep. The system bus
 * is reached through the LogindBus held in m_system; the session bus is either the process's
 * shared connection or a private one, whose name is kept so that the destructor can close it.
 */
#include "platform/sensors/LidSleepWatch.h"

#include "platform/session/LogindBus.h"

#include <QAtomicInt>
#include <QDBusConnection>

namespace platform {

namespace {

LidSleepWatch *g_installed = nullptr;

} // namespace

LidSleepWatch &LidSleepWatch::shared()
{
    if (g_installed)
        return *g_installed;
    static LogindSleepWatch host;
    return host;
}

void LidSleepWatch::install(LidSleepWatch *watch)
{
    g_installed = watch;
}

LogindSleepWatch::LogindSleepWatch(const QString &systemBusAddress, const QString &sessionBusAddress, QObject *parent)
    : LidSleepWatch(parent)
    , m_system(std::make_unique<LogindBus>(systemBusAddress))
{
    QDBusConnection system = m_system->connection();
    // Each bus is checked on its own, so losing one still leaves the signals of the other.
    if (system.isConnected())
        system.connect(LogindBus::service, LogindBus::managerPath, LogindBus::managerInterface,
                       QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!sessionBusAddress.isEmpty()) {
        static QAtomicInt counter;
        // QtDBus finds connections by name, and a reused name would return the earlier connection
        // instead of opening this address. The counter gives vesk-lid-sleep-0, then
        // vesk-lid-sleep-1.
        m_sessionBusName = QStringLiteral("vesk-lid-sleep-%1").arg(counter.fetchAndAddRelaxed(1));
        session = QDBusConnection::connectToBus(sessionBusAddress, m_sessionBusName);
    }
    // Empty service and path accept the signal from whichever program and object emits it.
    if (session.isConnected())
        session.connect(QString(), QString(), QStringLiteral("org.freedesktop.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaverChanged(bool)));
}

LogindSleepWatch::~LogindSleepWatch()
{
    // The name is empty for the shared session connection, which must stay open for its other
    // users.
    if (!m_sessionBusName.isEmpty())
        QDBusConnection::disconnectFromBus(m_sessionBusName);
}

void LogindSleepWatch::prepareForSleep(bool sleeping)
{
    if (sleeping)
        emit willSleep();
    else
        emit didWake();
}

void LogindSleepWatch::screenSaverChanged(bool active)
{
    if (active)
        emit screensDidSleep();
    else
        emit screensDidWake();
}

} // namespace platform

#include "moc_LidSleepWatch.cpp"
