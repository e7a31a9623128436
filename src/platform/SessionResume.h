#pragma once

#include <QObject>

namespace platform {

// Announces that the user is back at the machine after the system slept, the
// screen was unlocked, the login session became active again or the screens
// woke from the screen saver.
class SessionResume : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The host's watcher; tests put a fake in its place (null restores).
    static SessionResume &shared();
    static void setForTesting(SessionResume *resume);

signals:
    void resumed();
};

// On systemd-logind: the manager's PrepareForSleep(false), the session's
// Unlock signal, its LockedHint going from true to false and its Active going
// from false to true (system bus); the screen saver's ActiveChanged(false)
// (session bus). Says nothing where neither bus answers.
class LogindSessionResume final : public SessionResume
{
    Q_OBJECT
public:
    explicit LogindSessionResume(QObject *parent = nullptr);

private slots:
    void prepareForSleep(bool sleeping);
    void unlocked();
    void screenSaverChanged(bool active);
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    void sessionFound(const QString &path);

    bool m_locked = false;
    bool m_active = true;
};

} // namespace platform
