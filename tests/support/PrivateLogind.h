#pragma once

#include <QProcess>
#include <QString>
#include <QVariantMap>

// A private D-Bus bus with python3-dbusmock's systemd-logind on it and one
// active, unlocked login session of the current user. The test stands in for
// logind and the screen locker: it emits the manager's and the session's
// signals and changes the session's properties. One bus serves as both the
// system and the session bus.
class PrivateLogind
{
public:
    // `byProcess`: the session is found by this process's id (GetSessionByPID);
    // otherwise only as the user's graphical session.
    explicit PrivateLogind(bool byProcess = true);
    ~PrivateLogind();

    bool isUp() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString address() const { return m_address; }
    QString sessionPath() const { return m_session; }

    bool emitPrepareForSleep(bool sleeping);
    // The session's Unlock signal, as `loginctl unlock-session` makes logind send.
    bool unlockSession();
    // The session's Lock signal, as `loginctl lock-session` makes logind send.
    bool lockSession();
    // Changes the session's properties, announcing them as logind does.
    bool setSessionProperties(const QVariantMap &properties);
    bool setSessionProperty(const QString &name, bool value) { return setSessionProperties({{name, value}}); }
    // The desktop's screen saver turns on or off.
    bool emitScreenSaverActive(bool active);

private:
    bool mock(const QString &path, const QString &method, const QVariantList &args);

    QProcess m_bus;
    QProcess m_daemon;
    QString m_address;
    QString m_connection;
    QString m_session;
    QString m_error;
};
