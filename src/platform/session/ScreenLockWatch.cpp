/*
 * Merges lock news from two buses into lockChanged(). The constructor looks up the login session
 * and subscribes to its signals once the path arrives, and separately subscribes to the screen
 * saver's signal. No lock state is kept or compared, so listeners can get the same value twice
 * when both sources report one lock.
 */
#include "platform/session/ScreenLockWatch.h"

#include "platform/session/LogindBus.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QPointer>

namespace platform {

namespace {

// QPointer turns null when the fake is destroyed, so shared() then falls back to the host's
// watcher.
QPointer<ScreenLockWatch> &testing()
{
    static QPointer<ScreenLockWatch> watch;
    return watch;
}

} // namespace

ScreenLockWatch &ScreenLockWatch::shared()
{
    if (testing())
        return *testing();
    static LogindScreenLockWatch host;
    return host;
}

void ScreenLockWatch::setForTesting(ScreenLockWatch *watch)
{
    testing() = watch;
}

LogindScreenLockWatch::LogindScreenLockWatch(const QString &systemBusAddress, const QString &sessionBusAddress,
                                             QObject *parent)
    : ScreenLockWatch(parent)
    , m_system(std::make_unique<LogindBus>(systemBusAddress))
{
    if (m_system->isConnected()) {
        m_system->findSession(this, [this](const QString &path) {
            QDBusConnection system = m_system->connection();
            system.connect(LogindBus::service, path, LogindBus::sessionInterface, QStringLiteral("Lock"), this,
                           SLOT(locked()));
            system.connect(LogindBus::service, path, LogindBus::sessionInterface, QStringLiteral("Unlock"), this,
                           SLOT(unlocked()));
            // Set after both subscriptions, so a filled path tells that they have been requested.
            m_sessionPath = path;
        });
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!sessionBusAddress.isEmpty()) {
        static QAtomicInt counter;
        m_sessionBusName = QStringLiteral("vesk-screen-lock-%1").arg(counter.fetchAndAddRelaxed(1));
        session = QDBusConnection::connectToBus(sessionBusAddress, m_sessionBusName);
    }
    if (session.isConnected()) {
        // Empty service and path match any sender and object, so the signal is found wherever a
        // screen saver exports it.
        session.connect(QString(), QString(), QStringLiteral("org.freedesktop.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaverChanged(bool)));
    }
}

LogindScreenLockWatch::~LogindScreenLockWatch()
{
    if (!m_sessionBusName.isEmpty())
        QDBusConnection::disconnectFromBus(m_sessionBusName);
}

void LogindScreenLockWatch::locked()
{
    emit lockChanged(true);
}

void LogindScreenLockWatch::unlocked()
{
    emit lockChanged(false);
}

void LogindScreenLockWatch::screenSaverChanged(bool active)
{
    emit lockChanged(active);
}

} // namespace platform

#include "moc_ScreenLockWatch.cpp"
