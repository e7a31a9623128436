// The host's side of attached volumes: the mount table as volume facts, the
// watch that sees a volume come and go, lsof's place on this host, and
// process identity by start time.
#include "platform/ExternalVolumes.h"
#include "platform/ProcessIdentity.h"
#include "platform/ToolPaths.h"
#include "platform/VolumeWatch.h"
#include "support/ScratchMount.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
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
    QSignalSpy mounted(&watch, &platform::VolumeWatch::mounted);
    QSignalSpy unmounted(&watch, &platform::VolumeWatch::unmounted);
    QTemporaryDir dir;
    const QString point = QDir(dir.path()).filePath(QStringLiteral("Stick"));
    ASSERT_TRUE(QDir().mkpath(point));
    {
        ScratchMount mount(point);
        ASSERT_TRUE(mount.mounted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mounted.isEmpty(); }, 5000));
        EXPECT_EQ(mounted.first().first().toString(), point);
        EXPECT_TRUE(unmounted.isEmpty());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !unmounted.isEmpty(); }, 5000));
    EXPECT_EQ(unmounted.first().first().toString(), point);
    EXPECT_EQ(mounted.size(), 1);
}

TEST(ExternalVolumes, LsofIsWhereThisHostKeepsIt)
{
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
    const std::optional<quint64> started = platform::processStartTime(pid);
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(platform::executablePath(pid), QFileInfo(QStringLiteral("/bin/sleep")).canonicalFilePath());
    EXPECT_FALSE(platform::openProcess(pid, *started + 1).has_value());
    EXPECT_FALSE(platform::processStartTime(-1).has_value());
    EXPECT_FALSE(platform::processStartTime(0).has_value());
    EXPECT_FALSE(platform::openProcess(-1, 0).has_value());
    std::optional<platform::ProcessHandle> handle = platform::openProcess(pid, *started);
    ASSERT_TRUE(handle.has_value());
    EXPECT_TRUE(handle->terminate());
    EXPECT_TRUE(child.waitForFinished(5000));
    EXPECT_FALSE(platform::processStartTime(pid).has_value());
}
