#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PulseAudio server of the test's own, on a socket in a temporary folder,
// with no hardware: a null sink ("nothing", the server's default at start)
// and a pipe sink ("pipe", described "Pipe"). While it lives, PULSE_SERVER
// names it, so libpulse clients made meanwhile talk to it alone.
class PrivatePulseServer
{
public:
    PrivatePulseServer();
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer &) = delete;
    PrivatePulseServer &operator=(const PrivatePulseServer &) = delete;

    // The server is up; when not, why.
    bool isUp() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString folder() const { return m_dir.path(); }

    // Runs pactl against the server; its standard output, trimmed, or a null
    // string when it failed.
    QString pactl(const QStringList &arguments) const;
    // Ends the server, as when the sound server goes away.
    void stop();

private:
    QProcessEnvironment environment() const;

    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_error;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
