/*
 * Turns D-Bus signals from systemd-logind and the screen saver into one Qt signal, resumed(). The
 * constructor subscribes to the sleep signal and asks for the login session; once that is found,
 * sessionFound() subscribes to the session's own signals and reads its starting state. Lock and
 * activity changes go through apply(), which compares them with the remembered m_locked and
 * m_active, while the other signals emit directly. One return can arrive by several of these
 * routes and then emits resumed() several times.
 */
#include "platform/session/SessionResume.h"

#include "platform/session/LogindBus.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {

namespace {

SessionResume *g_testing = nullptr;

} // namespace

SessionResume &SessionResume::shared()
{
    // Checked ahead of the static, so a program that installs a fake first never builds the real
    // watcher or its bus subscriptions.
    if (g_testing)
        return *g_testing;
    static LogindSessionResume host;
    return host;
}

void SessionResume::setForTesting(SessionResume *resume)
{
    // Only the pointer is kept: the caller owns the object and must keep it alive until it is
    // replaced or reset with null.
    g_testing = resume;
}

LogindSessionResume::LogindSessionResume(const QString &systemBusAddress, const QString &sessionBusAddress,
                                         QObject *parent)
    : SessionResume(parent)
    , m_system(std::make_unique<LogindBus>(systemBusAddress))
{
    QDBusConnection system = m_system->connection();
    if (system.isConnected()) {
        system.connect(LogindBus::service, LogindBus::managerPath, LogindBus::managerInterface,
                       QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
        m_system->findSession(this, [this](const QString &path) { sessionFound(path); });
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!sessionBusAddress.isEmpty()) {
        // Qt returns the existing connection when a name is reused, so each object gets its own:
        // the first ends in 0, the next in 1.
        static QAtomicInt counter;
        m_sessionBusName = QStringLiteral("vesk-session-resume-%1").arg(counter.fetchAndAddRelaxed(1));
        session = QDBusConnection::connectToBus(sessionBusAddress, m_sessionBusName);
    }
    if (session.isConnected()) {
        // Empty service and path match any sender and any object, so only the interface and the
        // signal name decide.
        session.connect(QString(), QString(), QStringLiteral("org.freedesktop.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaverChanged(bool)));
    }
}

LogindSessionResume::~LogindSessionResume()
{
    // The shared session bus may serve the rest of the program, so only a private connection is
    // closed.
    if (!m_sessionBusName.isEmpty())
        QDBusConnection::disconnectFromBus(m_sessionBusName);
}

void LogindSessionResume::sessionFound(const QString &path)
{
    QDBusConnection system = m_system->connection();
    // Subscribing comes before the read below, so a change made while the read is under way still
    // arrives.
    system.connect(LogindBus::service, path, LogindBus::sessionInterface, QStringLiteral("Unlock"), this,
                   SLOT(unlocked()));
    system.connect(LogindBus::service, path, LogindBus::propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                   SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    // The state at this moment, so that the first change is judged from it.
    QDBusMessage call = QDBusMessage::createMethodCall(LogindBus::service, path, LogindBus::propertiesInterface,
                                                       QStringLiteral("GetAll"));
    call << LogindBus::sessionInterface;
    auto *watcher = new QDBusPendingCallWatcher(system.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *w;
        // The result is dropped because this read sets the starting point and announces nothing.
        if (!reply.isError())
            apply(reply.value());
        // Set after a failed read too; the state held so far, by default unlocked and active, then
        // stays the starting point.
        m_sessionPath = path;
    });
}

void LogindSessionResume::prepareForSleep(bool sleeping)
{
    if (!sleeping)
        emit resumed();
}

void LogindSessionResume::unlocked()
{
    emit resumed();
}

void LogindSessionResume::screenSaverChanged(bool active)
{
    if (!active)
        emit resumed();
}

void LogindSessionResume::propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    if (interface == LogindBus::sessionInterface && apply(changed))
        emit resumed();
}

// Judges only the keys present, so a partial update leaves the other state alone. With m_locked
// true, LockedHint=false returns true and stores false; the same message again returns false, as
// nothing changed.
bool LogindSessionResume::apply(const QVariantMap &properties)
{
    bool back = false;
    if (properties.contains(QStringLiteral("LockedHint"))) {
        const bool locked = properties.value(QStringLiteral("LockedHint")).toBool();
        back = back || (m_locked && !locked);
        m_locked = locked;
    }
    if (properties.contains(QStringLiteral("Active"))) {
        const bool active = properties.value(QStringLiteral("Active")).toBool();
        back = back || (!m_active && active);
        m_active = active;
    }
    return back;
}

} // namespace platform

#include "moc_SessionResume.cpp"
