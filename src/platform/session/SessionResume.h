#pragma once

#include <QObject>
#include <memory>

namespace platform {

class LogindBus;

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
    // The system and the session bus, or private buses at the given addresses
    // (tests).
    explicit LogindSessionResume(const QString &systemBusAddress = QString(),
                                 const QString &sessionBusAddress = QString(), QObject *parent = nullptr);
    ~LogindSessionResume() override;

    // The login session followed, once it was found and its state read; empty
    // before and where there is none.
    QString sessionPath() const { return m_sessionPath; }

private slots:
    void prepareForSleep(bool sleeping);
    void unlocked();
    void screenSaverChanged(bool active);
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    void sessionFound(const QString &path);
    // Follows LockedHint and Active; true when one of them says the user is back.
    bool apply(const QVariantMap &properties);

    std::unique_ptr<LogindBus> m_system;
    QString m_sessionBusName; // a private session bus's connection; empty for the real one
    QString m_sessionPath;
    bool m_locked = false;
    bool m_active = true;
};

} // namespace platform
