/*
 * Runs a PulseAudio server from a generated script in a temporary folder and points this process
 * at it through PULSE_SERVER. The constructor writes the script, starts the server, switches the
 * variable and then polls with pactl until the server answers. The server and every pactl run
 * share environment(), so both use the same socket. The destructor puts the variable back before
 * it stops the server.
 */
#include "support/PrivatePulseServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

PrivatePulseServer::PrivatePulseServer()
{
    const QString socket = m_dir.filePath(QStringLiteral("native"));
    QFile script(m_dir.filePath(QStringLiteral("server.pa")));
    if (!script.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the server's script");
        return;
    }
    // Anonymous access lets clients connect without a shared cookie. The null sink is loaded
    // before the pipe sink, which is why it is the default at start.
    script.write(QStringLiteral("load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                                "load-module module-null-sink sink_name=nothing "
                                "sink_properties=device.description=Nothing\n"
                                "load-module module-pipe-sink sink_name=pipe file=%2 "
                                "sink_properties=device.description=Pipe\n")
                     .arg(socket, m_dir.filePath(QStringLiteral("pipe.fifo")))
                     .toUtf8());
    // Closing flushes the script to disk before the server opens it by name.
    script.close();

    m_server.setProcessEnvironment(environment());
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.setStandardOutputFile(m_dir.filePath(QStringLiteral("server.log")));
    // -n skips the default start-up script, so that only the modules above are loaded. Staying in
    // the foreground keeps the server as this QProcess's child, which state() and terminate() rely
    // on, and the idle time of -1 keeps it alive without clients.
    m_server.start(QStringLiteral("/usr/bin/pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("-F"), script.fileName(), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--system=false")});
    if (!m_server.waitForStarted(5000)) {
        m_error = QStringLiteral("pulseaudio did not start");
        return;
    }
    // The flag is needed beside the value, because qgetenv gives an empty result both for an unset
    // variable and for an empty one.
    m_hadPrevious = qEnvironmentVariableIsSet("PULSE_SERVER");
    m_previous = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    const QDeadlineTimer deadline(20000);
    // The socket accepts clients some time after the process has started. A null string from pactl
    // means that the attempt failed, so it is repeated every 50 ms until it succeeds, 20 seconds
    // pass or the server exits.
    while (pactl({QStringLiteral("info")}).isNull()) {
        if (deadline.hasExpired() || m_server.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("pulseaudio did not answer");
            return;
        }
        QThread::msleep(50);
    }
}

PrivatePulseServer::~PrivatePulseServer()
{
    if (m_hadPrevious)
        qputenv("PULSE_SERVER", m_previous);
    else
        qunsetenv("PULSE_SERVER");
    stop();
}

// A second call does nothing, so the destructor can follow a test that has already stopped the
// server. PULSE_SERVER keeps naming the socket until then.
void PrivatePulseServer::stop()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(3000);
    }
}

QProcessEnvironment PrivatePulseServer::environment() const
{
    // The server keeps its state and looks for its runtime folder under these.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The home, runtime and configuration folders all lie in the temporary folder, which keeps the
    // user's own PulseAudio files out of the run.
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native")));
    return env;
}

QString PrivatePulseServer::pactl(const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(QStringLiteral("/usr/bin/pactl"), arguments);
    // A tool that cannot start, takes over 10 seconds, crashes or exits with a non-zero code
    // counts as failed.
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}
