// The host's side of attached volumes: the mount table as volume facts, the
// watch that sees a volume come and go, lsof's place on this host, and
// process identity by start time.
#include "platform/volumes/ExternalVolumes.h"
#include "platform/processes/ProcessIdentity.h"
#include "platform/processes/ToolPaths.h"
#include "platform/volumes/VolumeWatch.h"
#include "support/PrivateBusDaemon.h"
#include "support/ScratchMount.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(ExternalVolumes, MountTableGivesTheRootAndPseudoFileSystems)
{
    const std::optional<QList<platform::VolumeFacts>> volumes = platform::ExternalVolumes().mounted();
    ASSERT_TRUE(volumes.has_value());
    bool sawRoot = false;
    for (const platform::VolumeFacts &facts : *volumes) {
        if (facts.path == QLatin1String("/")) {
            sawRoot = true;
            EXPECT_EQ(facts.isRootFileSystem, true);
            EXPECT_EQ(facts.isBrowsable, true);
        }
        if (facts.path == QLatin1String("/proc")) {
            EXPECT_EQ(facts.isBrowsable, false);
        }
    }
    EXPECT_TRUE(sawRoot);
    // The user's volumes are those strictly inside the removable-media folders.
    const platform::ExternalVolumes host;
    EXPECT_FALSE(host.isUserVolume(QStringLiteral("/")));
    EXPECT_FALSE(host.isUserVolume(QStringLiteral("/mnt/usb")));
}

TEST(ExternalVolumes, WatchSeesAVolumeComeAndGo)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    platform::VolumeWatch watch;
    ASSERT_TRUE(watch.watching());
    // Waits for the watch to be ready before anything is mounted, as an earlier change might go
    // unseen. qWaitFor runs the event loop meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.isReady(); }, 30000));
    // Other tests may mount and unmount meanwhile: only this point counts.
    QStringList events;
    QObject::connect(&watch, &platform::VolumeWatch::mounted,
                     [&](const QString &path) { events << "mounted " + path; });
    QObject::connect(&watch, &platform::VolumeWatch::unmounted,
                     [&](const QString &path) { events << "unmounted " + path; });
    QTemporaryDir dir;
    const QString point = QDir(dir.path()).filePath(QStringLiteral("Stick"));
    ASSERT_TRUE(QDir().mkpath(point));
    {
        // Mounted for the length of this block; leaving it is what brings the unmounted event
        // awaited below.
        ScratchMount mount(point);
        ASSERT_TRUE(mount.mounted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.contains("mounted " + point); }, 30000));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.contains("unmounted " + point); }, 30000));
    // The temporary path is unique, so filtering by it drops other tests' events. The exact
    // comparison then demands one event of each kind, in this order.
    events = events.filter(point);
    EXPECT_EQ(events, (QStringList{"mounted " + point, "unmounted " + point}));
}

TEST(ExternalVolumes, LsofIsWhereThisHostKeepsIt)
{
    // Cleared so that the paths are looked up on the host and not wherever a test has pointed
    // them.
    qunsetenv("VESK_TEST_TOOLS");
    EXPECT_EQ(platform::toolPath(QStringLiteral("/usr/sbin/lsof")), QStringLiteral("/usr/bin/lsof"));
    EXPECT_EQ(platform::toolPath(QStringLiteral("/usr/bin/stat")), QStringLiteral("/usr/bin/stat"));
}

TEST(ExternalVolumes, ProcessesAreOpenedOnlyWithTheirStart)
{
    QProcess child;
    child.start(QStringLiteral("/bin/sleep"), {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 pid = child.processId();
    // A process number can be given to a new process once the old one is gone; number and start
    // time together name just one. That is why a start that is off by one must be refused below.
    const std::optional<quint64> started = platform::processStartTime(pid);
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(platform::executablePath(pid), QFileInfo(QStringLiteral("/bin/sleep")).canonicalFilePath());
    EXPECT_FALSE(platform::openProcess(pid, *started + 1).has_value());
    // For kill(), 0 and -1 stand for groups of processes, so neither may pass as a process of its
    // own.
    EXPECT_FALSE(platform::processStartTime(-1).has_value());
    EXPECT_FALSE(platform::processStartTime(0).has_value());
    EXPECT_FALSE(platform::openProcess(-1, 0).has_value());
    std::optional<platform::ProcessHandle> handle = platform::openProcess(pid, *started);
    ASSERT_TRUE(handle.has_value());
    EXPECT_TRUE(handle->terminate());
    // Also collects the ended child; until then the system keeps an entry for it, and the next
    // check could still find a start time.
    EXPECT_TRUE(child.waitForFinished(5000));
    EXPECT_FALSE(platform::processStartTime(pid).has_value());
}

namespace {

// A private bus standing in for the system bus, with a scripted UDisks2 that
// knows one USB stick mounted at `mount` (tests/platform/udisks2_stick.py).
class PrivateUDisks
{
public:
    // Starts the bus, then the service on it, then waits for the service's name. Each early return
    // leaves m_up false and the system bus variable unset, so a test has to check isUp() first.
    explicit PrivateUDisks(const QString &mount)
    {
        const std::optional<QString> printed = startPrivateBusDaemon(m_bus);
        if (!printed)
            return;
        m_address = *printed;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_service.setProcessEnvironment(env);
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString parameters = QStringLiteral("{\"mount\": \"%1\"}").arg(mount);
        m_service.start(QStringLiteral("/usr/bin/python3"),
                        {"-m", "dbusmock", "--template",
                         QStringLiteral(VESK_TEST_FIXTURES "/../platform/udisks2_stick.py"), "-p", parameters, "-l",
                         m_dir.filePath(QStringLiteral("calls.log"))});
        m_service.waitForStarted(5000);
        // Qt keeps connections by name and hands back an existing one for a known name; the
        // address in the name gives each private bus its own.
        m_connection = QDBusConnection::connectToBus(m_address, QStringLiteral("udisks-test ") + m_address);
        const QDeadlineTimer deadline(15000);
        // A started process is not yet a service: its name is polled every 50 ms, for up to 15 s,
        // and the wait ends early when the process has died.
        while (!m_connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.UDisks2")).value()) {
            if (deadline.hasExpired() || m_service.state() == QProcess::NotRunning)
                return;
            QThread::msleep(50);
        }
        m_up = true;
        qputenv("VESK_TEST_SYSTEM_BUS", m_address.toUtf8());
    }
    // The service goes before the bus it talks to. Each gets 3 s to end by itself and is then
    // killed; the last wait keeps a QProcess from being destroyed while its child still runs.
    ~PrivateUDisks()
    {
        qunsetenv("VESK_TEST_SYSTEM_BUS");
        for (QProcess *process : {&m_service, &m_bus}) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(3000);
        }
    }
    bool isUp() const { return m_up; }
    // Waits for the answer, for at most 5 s, so that the next eject meets the new state.
    void setBusy(bool busy)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.UDisks2"), QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdb1"),
            QStringLiteral("org.freedesktop.UDisks2.Filesystem"), QStringLiteral("SetBusy"));
        call << busy;
        m_connection.call(call, QDBus::Block, 5000);
    }
    // The methods called so far, by name, in order.
    QStringList calls() const
    {
        QFile log(m_dir.filePath(QStringLiteral("calls.log")));
        QStringList names;
        if (!log.open(QIODevice::ReadOnly))
            return names;
        // The method is the second word of a line, cut at a bracket or quote: "1.5 Foo('x') 2"
        // gives Foo. The empty piece after the last newline has one word and is skipped.
        for (const QByteArray &line : log.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() >= 2)
                names << QString::fromUtf8(words.at(1).split('(').first().split('\'').first());
        }
        return names;
    }

private:
    // Declared first and so destroyed last: the service writes its log here until it has ended.
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_service;
    QString m_address;
    QDBusConnection m_connection{QString()};
    bool m_up = false;
};

} // namespace

TEST(ExternalVolumes, EjectsThroughUDisks)
{
    const QString mount = QStringLiteral("/media/tester/Stick");
    // Built before the private bus exists, so it cannot have fixed its connection when
    // constructed.
    const platform::ExternalVolumes host;
    {
        PrivateUDisks udisks(mount);
        ASSERT_TRUE(udisks.isUp());
        EXPECT_EQ(host.ejectableMountPoints(), QSet<QString>{mount});
        // Refused: the service's words come back, nothing is powered off.
        const std::optional<QString> refused = host.unmountAndEject(mount);
        // A value is the reason for failure, an empty optional is success. The stick starts out
        // busy, without a call to setBusy.
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->contains(QStringLiteral("target is busy"))) << refused->toStdString();
        EXPECT_FALSE(udisks.calls().contains(QStringLiteral("PowerOff")));
        // A volume the service does not know is not ejected at all.
        EXPECT_TRUE(host.unmountAndEject(QStringLiteral("/media/tester/Other")).has_value());
        udisks.setBusy(false);
        EXPECT_FALSE(host.unmountAndEject(mount).has_value());
        const QStringList calls = udisks.calls();
        ASSERT_TRUE(calls.contains(QStringLiteral("PowerOff"))) << calls.join(' ').toStdString();
        // The last Unmount against the first PowerOff: no unmount may come after the power is cut.
        EXPECT_LT(calls.lastIndexOf(QStringLiteral("Unmount")), calls.indexOf(QStringLiteral("PowerOff")));
    }
}
