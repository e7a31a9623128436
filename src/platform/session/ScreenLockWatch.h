#pragma once

#include <QObject>
#include <memory>

namespace platform {

class LogindBus;

// Tells when the screen locks and unlocks. Main thread.
class ScreenLockWatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The host's watcher; tests put a fake in its place (null restores).
    static ScreenLockWatch &shared();
    static void setForTesting(ScreenLockWatch *watch);

signals:
    void lockChanged(bool locked);
};

// systemd-logind's Lock and Unlock signals of this process's session (system
// bus) and the screen saver's ActiveChanged (session bus). Says nothing where
// neither bus answers.
class LogindScreenLockWatch final : public ScreenLockWatch
{
    Q_OBJECT
public:
    // The system and the session bus, or private buses at the given addresses
    // (tests).
    explicit LogindScreenLockWatch(const QString &systemBusAddress = QString(),
                                   const QString &sessionBusAddress = QString(), QObject *parent = nullptr);
    ~LogindScreenLockWatch() override;

    // The login session followed once it was found; empty before.
    QString sessionPath() const { return m_sessionPath; }

private slots:
    void locked();
    void unlocked();
    void screenSaverChanged(bool active);

private:
    std::unique_ptr<LogindBus> m_system;
    QString m_sessionBusName; // a private session bus's connection; empty for the real one
    QString m_sessionPath;
};

} // namespace platform
