#include "platform/session/ScreenLockWatch.h"

#include "platform/session/LogindBus.h"

#include <QDBusConnection>
#include <QPointer>

namespace platform {

namespace {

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

LogindScreenLockWatch::LogindScreenLockWatch(const QString &systemBusAddress, QObject *parent)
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
        });
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        session.connect(QString(), QString(), QStringLiteral("org.freedesktop.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaverChanged(bool)));
    }
}

LogindScreenLockWatch::~LogindScreenLockWatch() = default;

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
