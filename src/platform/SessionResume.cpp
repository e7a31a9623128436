/*
 * Condenses several D-Bus signals into the single signal resumed(). The constructor subscribes to
 * the sleep and screen saver signals directly, but has to ask logind for the path of this
 * process's session before sessionFound can subscribe to that object. Each slot judges its own
 * event and nothing is merged between slots, so one return of the user, such as an unlock reported
 * by both Unlock and LockedHint, can emit resumed() more than once. Receivers must cope with
 * repeats.
 */
#include "platform/SessionResume.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <unistd.h>

namespace platform {

namespace {

SessionResume *g_testing = nullptr;

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

SessionResume &SessionResume::shared()
{
    // The fake is looked at on every call, but a reference handed out earlier keeps pointing at
    // the object it was taken from.
    if (g_testing)
        return *g_testing;
    static LogindSessionResume host;
    return host;
}

void SessionResume::setForTesting(SessionResume *resume)
{
    g_testing = resume;
}

LogindSessionResume::LogindSessionResume(QObject *parent)
    : SessionResume(parent)
{
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(kLogind, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
                       SLOT(prepareForSleep(bool)));
        QDBusMessage call =
            QDBusMessage::createMethodCall(kLogind, kManagerPath, kManager, QStringLiteral("GetSessionByPID"));
        call << quint32(::getpid());
        // Parented to this object, as is the connection's context, so a reply that comes after its
        // destruction runs no callback.
        auto *watcher = new QDBusPendingCallWatcher(system.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (!reply.isError())
                sessionFound(reply.value().path());
        });
    }
    // Tried separately from the system bus, so screen saver events still count where logind cannot
    // be reached.
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        // The empty service and path match every sender, so it does not matter which program
        // provides the screen saver interface.
        session.connect(QString(), QString(), QStringLiteral("org.freedesktop.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaverChanged(bool)));
    }
}

void LogindSessionResume::sessionFound(const QString &path)
{
    QDBusConnection system = QDBusConnection::systemBus();
    system.connect(kLogind, path, kSession, QStringLiteral("Unlock"), this, SLOT(unlocked()));
    system.connect(kLogind, path, kProperties, QStringLiteral("PropertiesChanged"), this,
                   SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

void LogindSessionResume::prepareForSleep(bool sleeping)
{
    // logind sends true just before sleep and false after waking; only the second means a return.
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
    if (interface != kSession)
        return;
    // Both properties feed one flag, so a signal that carries both emits once. Only a change from
    // the remembered value counts: m_locked starts as false, so a first LockedHint of false says
    // nothing, while true followed by false does.
    bool back = false;
    if (changed.contains(QStringLiteral("LockedHint"))) {
        const bool locked = changed.value(QStringLiteral("LockedHint")).toBool();
        back = back || (m_locked && !locked);
        m_locked = locked;
    }
    if (changed.contains(QStringLiteral("Active"))) {
        const bool active = changed.value(QStringLiteral("Active")).toBool();
        back = back || (!m_active && active);
        m_active = active;
    }
    if (back)
        emit resumed();
}

} // namespace platform
