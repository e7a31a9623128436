/*
 * Builds a throwaway bus, runs python3-dbusmock's logind template on it and shapes the result into
 * one login session that a test can drive. The constructor does this strictly in order: bus, mock
 * service, wait for its name, session, then the lookup method the chosen mode needs. The first
 * step that fails stores a message in m_error and ends the set-up, so a test has to check isUp()
 * before it uses the rest. The later calls all go through the connection named by m_connection and
 * address either the manager object or the session path that AddSession returned.
 */
#include "support/PrivateLogind.h"
#include "support/PrivateBusDaemon.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>
#include <QUuid>
#include <unistd.h>

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");

// Wraps each value in a QDBusVariant, because EmitSignal takes the signal's arguments as an array
// of variants: {true} becomes a list with one variant that holds the boolean.
QVariantList variants(const QVariantList &values)
{
    QVariantList wrapped;
    for (const QVariant &value : values)
        wrapped << QVariant::fromValue(QDBusVariant(value));
    return wrapped;
}
} // namespace

// The UUID gives each fixture a connection name of its own. QtDBus hands back the existing
// connection when a name is reused, so two fixtures sharing a name would talk to the same bus.
PrivateLogind::PrivateLogind(bool byProcess)
    : m_connection(QStringLiteral("test-logind-") + QUuid::createUuid().toString(QUuid::Id128))
{
    const std::optional<QString> printed = startPrivateBusDaemon(m_bus);
    if (!printed) {
        m_error = QStringLiteral("dbus-daemon did not start");
        return;
    }
    m_address = *printed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The logind template connects to the system bus, and this variable makes that the private
    // one. It has to be in the environment before the process starts.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    m_daemon.setProcessEnvironment(env);
    // Python errors appear in the test's own stderr, which is where to look when the service exits
    // early.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter, where python3-dbusmock is installed.
    m_daemon.start(QStringLiteral("/usr/bin/python3"), {"-m", "dbusmock", "--template", "logind"});
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("python3 -m dbusmock did not start");
        return;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_connection);
    const QDeadlineTimer deadline(20000);
    // A started process does not own its bus name yet, so this polls every 50 ms. It gives up
    // after 20 seconds, or at once when the mock has exited. A failed query yields false from
    // value() and counts as not registered yet.
    while (!bus.interface() || !bus.interface()->isServiceRegistered(kService).value()) {
        if (deadline.hasExpired() || m_daemon.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("logind did not appear on the bus");
            return;
        }
        QThread::msleep(50);
    }

    QDBusMessage add = QDBusMessage::createMethodCall(kService, kManagerPath, kMock, QStringLiteral("AddSession"));
    // The arguments are session id, seat, user id, user name and the active flag. The user id is
    // cast to quint32 so that it is marshalled as an unsigned 32-bit D-Bus integer.
    add << QStringLiteral("c1") << QStringLiteral("seat0") << quint32(::getuid()) << QStringLiteral("tester") << true;
    const QDBusMessage added = bus.call(add, QDBus::Block, 5000);
    if (added.type() != QDBusMessage::ReplyMessage) {
        m_error = QStringLiteral("no session: ") + added.errorMessage();
        return;
    }
    // AddSession replies with the object path of the new session; unlockSession, lockSession and
    // setSessionProperties all send to it.
    m_session = added.arguments().value(0).toString();
    bool ready = false;
    if (byProcess) {
        // The template has no GetSessionByPID: every process is in the session.
        ready = mock(kManagerPath, QStringLiteral("AddMethod"),
                     {kManager, QStringLiteral("GetSessionByPID"), QStringLiteral("u"), QStringLiteral("o"),
                      QStringLiteral("ret = '%1'").arg(m_session)});
    } else {
        // The template's GetUser cannot build its answer from a number.
        ready = mock(kManagerPath, QStringLiteral("AddMethod"),
                     {kManager, QStringLiteral("GetUser"), QStringLiteral("u"), QStringLiteral("o"),
                      QStringLiteral("ret = '/org/freedesktop/login1/user/%d' % args[0]")});
        // Display is a structure of session id and object path, so it is built by hand in a
        // QDBusArgument. It leads from the user object to the session added above.
        QDBusArgument display;
        display.beginStructure();
        display << QStringLiteral("c1") << QDBusObjectPath(m_session);
        display.endStructure();
        // This path has to match what the GetUser body above returns: for user id 1000 both give
        // /org/freedesktop/login1/user/1000.
        QDBusMessage set =
            QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/login1/user/%1").arg(::getuid()),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        set << QStringLiteral("org.freedesktop.login1.User") << QStringLiteral("Display")
            << QVariant::fromValue(QDBusVariant(QVariant::fromValue(display)));
        // When AddMethod has already failed, the short circuit skips this call, and the shared
        // error below reports either failure.
        ready = ready && bus.call(set, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }
    if (!ready)
        m_error = QStringLiteral("the mock logind refused the session's set-up");
}

PrivateLogind::~PrivateLogind()
{
    // The order matters: the test's connection goes first, then the mock service, and the bus
    // last, so that nothing loses its bus while still using it. Both processes are skipped when
    // the constructor never got as far as starting them.
    QDBusConnection::disconnectFromBus(m_connection);
    for (QProcess *process : {&m_daemon, &m_bus}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            // A process that ignores terminate() for 3 seconds is killed, and the second wait
            // collects it. After a normal exit that second wait returns at once.
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(3000);
        }
    }
}

bool PrivateLogind::emitPrepareForSleep(bool sleeping)
{
    return mock(kManagerPath, QStringLiteral("EmitSignal"),
                {kManager, QStringLiteral("PrepareForSleep"), QStringLiteral("b"), variants({sleeping})});
}

// Calls the session object's own Unlock method instead of the mock interface. True means that the
// call was answered, not that a listener has already handled the resulting signal.
bool PrivateLogind::unlockSession()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        kService, m_session, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Unlock"));
    return QDBusConnection(m_connection).call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

bool PrivateLogind::lockSession()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        kService, m_session, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"));
    return QDBusConnection(m_connection).call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

// All entries of the map travel in one UpdateProperties call, so properties that belong together
// change together.
bool PrivateLogind::setSessionProperties(const QVariantMap &properties)
{
    return mock(m_session, QStringLiteral("UpdateProperties"),
                {QStringLiteral("org.freedesktop.login1.Session"), properties});
}

bool PrivateLogind::emitScreenSaverActive(bool active)
{
    // From the manager's object: the signal is followed from any sender.
    return mock(kManagerPath, QStringLiteral("EmitSignal"),
                {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), QStringLiteral("b"),
                 variants({active})});
}

// Sends one blocking call to dbusmock's control interface on the object at `path`. An error reply
// or a 5 second timeout gives a warning and false, so callers only need to pass the result on.
bool PrivateLogind::mock(const QString &path, const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kMock, method);
    call.setArguments(args);
    const QDBusMessage reply = QDBusConnection(m_connection).call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qWarning("mock logind %s: %s", qPrintable(method), qPrintable(reply.errorMessage()));
    return reply.type() == QDBusMessage::ReplyMessage;
}
