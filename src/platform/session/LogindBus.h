#pragma once

#include <QDBusConnection>
#include <QString>
#include <functional>

class QObject;

namespace platform {

// The bus systemd-logind is reached on (the system bus, or a private bus at a
// given address, as tests run one) and the lookup of this process's login
// session there. Used by the platform's logind layers only.
class LogindBus
{
public:
    // An empty address is the system bus.
    explicit LogindBus(const QString &address = QString());
    ~LogindBus();
    LogindBus(const LogindBus &) = delete;
    LogindBus &operator=(const LogindBus &) = delete;

    QDBusConnection connection() const;
    bool isConnected() const { return connection().isConnected(); }

    // Asks, without waiting, for the session this process belongs to, or the
    // user's graphical session when the process runs outside any (as programs
    // that a systemd user manager starts do). `found` gets the session's object
    // path on `context`'s thread; it is not called when there is none.
    void findSession(QObject *context, std::function<void(const QString &path)> found) const;

    static const QString service;
    static const QString managerPath;
    static const QString managerInterface;
    static const QString sessionInterface;
    static const QString propertiesInterface;

private:
    void findDisplaySession(QObject *context, std::function<void(const QString &path)> found) const;

    QString m_name; // the private connection's name; empty for the system bus
};

} // namespace platform
