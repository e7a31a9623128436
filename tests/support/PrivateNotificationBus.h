#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private D-Bus bus of its own (as dbus-run-session makes one) with
// python3-dbusmock's notification daemon on it. The daemon logs every call it
// receives; the test makes it emit the signals a user's click would.
class PrivateNotificationBus
{
public:
    // `capabilities`: what the daemon says it can do (space-separated), as
    // python3-dbusmock takes them; empty for its own list (markup included).
    explicit PrivateNotificationBus(const QString &capabilities = QString());
    ~PrivateNotificationBus();

    // The bus and the daemon are up; when not, why.
    bool isUp() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString address() const { return m_address; }

    // What the daemon was called with so far, one call a line.
    QString callLog() const;

    // The daemon announces a chosen action or a closed notification.
    bool emitActionInvoked(uint id, const QString &actionKey);
    bool emitClosed(uint id);

private:
    bool emitSignal(const QString &name, const QString &signature, const QVariantList &args);

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QString m_connection;
};
