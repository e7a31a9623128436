#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace platform {

class LogindBus;

// The system going to sleep and waking, and the displays sleeping and
// waking, as the lid depth effect follows them. Main thread.
class LidSleepWatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The host's watch; tests put a fake in its place (nullptr restores).
    static LidSleepWatch &shared();
    static void install(LidSleepWatch *watch);

signals:
    void willSleep();
    void didWake();
    void screensDidSleep();
    void screensDidWake();
};

// systemd-logind's PrepareForSleep (true: sleep, false: wake) on the system
// bus and the screen saver's ActiveChanged (true: the displays sleep) on the
// session bus. Says nothing where neither bus answers.
class LogindSleepWatch final : public LidSleepWatch
{
    Q_OBJECT
public:
    // The system and the session bus, or private buses at these addresses.
    explicit LogindSleepWatch(const QString &systemBusAddress = QString(), const QString &sessionBusAddress = QString(),
                              QObject *parent = nullptr);
    ~LogindSleepWatch() override;

private slots:
    void prepareForSleep(bool sleeping);
    void screenSaverChanged(bool active);

private:
    std::unique_ptr<LogindBus> m_system;
    QString m_sessionBusName;
};

} // namespace platform
