#include "foundation/FileSnapshot.h"
#include "foundation/Defaults.h"
#include "support/DeepTree.h"
#include "support/ScratchMount.h"
#include "support/TempHome.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets a file's modification time to `seconds` since 1970.
void setModified(const QString &path, time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

void rewrite(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); // same inode
    f.write(content);
}

} // namespace

TEST(FileSnapshotTest, CaptureOfFilesFoldersLinksAndMissingPaths)
{
    TempHome home;
    const QString file = home.makeFile("Downloads/a.bin", 1234);
    const QString dir = home.makeDir("Downloads/folder");
    home.makeFile("Downloads/folder/inner", 50);

    const auto fileSnap = FileSnapshot::capture(file);
    ASSERT_TRUE(fileSnap);
    EXPECT_FALSE(fileSnap->directory);
    EXPECT_EQ(fileSnap->logicalSize, 1234);

    const auto dirSnap = FileSnapshot::capture(dir);
    ASSERT_TRUE(dirSnap);
    EXPECT_TRUE(dirSnap->directory);
    EXPECT_EQ(dirSnap->logicalSize, 0);

    ASSERT_TRUE(QFile::link(file, home.filePath("Downloads/link-to-file")));
    ASSERT_TRUE(QFile::link(dir, home.filePath("Downloads/link-to-dir")));
    EXPECT_FALSE(FileSnapshot::capture(home.filePath("Downloads/link-to-file")));
    EXPECT_FALSE(FileSnapshot::capture(home.filePath("Downloads/link-to-dir")));
    EXPECT_FALSE(FileSnapshot::capture(home.filePath("Downloads/nothing")));
    // No snapshot then, none now: unchanged. A link never matches.
    EXPECT_TRUE(FileSnapshot::isUnchanged(home.filePath("Downloads/link-to-file"), std::nullopt));
    EXPECT_FALSE(FileSnapshot::matchesCurrent(home.filePath("Downloads/link-to-file"), *fileSnap));
    EXPECT_FALSE(FileSnapshot::matchesCurrent(home.filePath("Downloads/nothing"), *fileSnap));

    // The identity text is what `stat -c %d:%i` prints for the item.
    QProcess stat;
    stat.start(QStringLiteral("stat"), {QStringLiteral("-c"), QStringLiteral("%d:%i"), file});
    ASSERT_TRUE(stat.waitForFinished());
    EXPECT_EQ(fileSnap->identityText(), QString::fromUtf8(stat.readAllStandardOutput()).trimmed());
}

TEST(FileSnapshotTest, RewrittenInPlaceVersusReplacedVersusGrownFolder)
{
    TempHome home;
    const QString file = home.makeFile("Documents/report.txt", 10);
    setModified(file, 1'700'000'000);
    const FileSnapshot scanned = *FileSnapshot::capture(file);
    EXPECT_TRUE(FileSnapshot::isUnchanged(file, scanned));
    EXPECT_TRUE(FileSnapshot::matchesCurrent(file, scanned));

    // Rewritten in place: same inode and size, new date.
    rewrite(file, QByteArray(10, 'y'));
    setModified(file, 1'700'000'100);
    EXPECT_EQ(FileSnapshot::capture(file)->inode, scanned.inode);
    EXPECT_FALSE(FileSnapshot::isUnchanged(file, scanned));
    EXPECT_FALSE(FileSnapshot::matchesCurrent(file, scanned));

    // Replaced by a copy with the same name, size and date: a new inode.
    setModified(file, 1'700'000'000);
    EXPECT_TRUE(FileSnapshot::matchesCurrent(file, scanned));
    const QString copy = home.makeFile("Documents/copy.txt", 10);
    setModified(copy, 1'700'000'000);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(copy, file));
    const FileSnapshot now = *FileSnapshot::capture(file);
    EXPECT_NE(now.inode, scanned.inode);
    EXPECT_EQ(now.logicalSize, scanned.logicalSize);
    EXPECT_EQ(now.modified, scanned.modified);
    EXPECT_FALSE(FileSnapshot::isUnchanged(file, scanned));
    EXPECT_FALSE(FileSnapshot::matchesCurrent(file, scanned));

    // A folder whose contents grew: still the same folder for the engine's check,
    // but the strict comparison sees the new date and the re-walk refuses it.
    const QString dir = home.makeDir("Documents/project");
    home.makeFile("Documents/project/sub/old.txt", 5);
    const FileSnapshot dirScan = *FileSnapshot::capture(dir);
    const QDateTime now2 = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(FileSnapshot::verifyDirectory(dir, now2, dirScan.device), std::nullopt); // within the tolerance

    home.makeFile("Documents/project/sub/new.txt", 5);
    EXPECT_TRUE(FileSnapshot::matchesCurrent(dir, dirScan));
    Defaults::shared().setValue("language", QStringLiteral("en"));
    // A scan five seconds ago: the new file's change time is past the cutoff.
    EXPECT_EQ(FileSnapshot::verifyDirectory(dir, now2.addSecs(-5), dirScan.device),
              QStringLiteral("Folder contents changed after scanning — rescan first"));
    EXPECT_EQ(FileSnapshot::verifyDirectory(dir, now2.addSecs(5), dirScan.device + 1),
              QStringLiteral("Another volume is mounted inside"));
    EXPECT_EQ(FileSnapshot::verifyDirectory(home.filePath("Documents/none"), now2, dirScan.device),
              QStringLiteral("Some contents couldn't be read"));
    Defaults::useMemoryBackend();
}

// A sub-folder the walk cannot open may hide changes: the folder is not vouched for.
TEST(FileSnapshotTest, UnreadableSubFolderStopsTheVerification)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/project";
    QDir().mkpath(dir + "/locked");
    QFile(dir + "/locked/inside").open(QIODevice::WriteOnly);
    const quint64 device = FileSnapshot::capture(dir)->device;
    const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(60);
    ASSERT_EQ(FileSnapshot::verifyDirectory(dir, later, device), std::nullopt);

    Defaults::shared().setValue("language", QStringLiteral("en"));
    // Looked at from a child process without root's rights, which would read everything.
    openUp(tmp.path());
    openUp(dir);
    chmod(QFile::encodeName(dir + "/locked").constData(), 0);
    const std::optional<QByteArray> reason =
        runUnprivileged([&] { return FileSnapshot::verifyDirectory(dir, later, device).value_or(QString()).toUtf8(); });
    chmod(QFile::encodeName(dir + "/locked").constData(), 0700);
    ASSERT_TRUE(reason.has_value());
    EXPECT_EQ(QString::fromUtf8(*reason), QStringLiteral("Some contents couldn't be read"));
    Defaults::useMemoryBackend();
}

// A folder of the same volume bound inside keeps the device number; the walk
// still refuses to vouch for what lies behind it, inside the folder or as it.
TEST(FileSnapshotTest, ABindMountInsideStopsTheVerification)
{
    TempHome home;
    home.makeFile("Documents/Project/precious.txt", 4);
    const QString dir = home.makeDir("Library/Caches/x");
    const QString point = home.makeDir("Library/Caches/x/volume");
    const quint64 device = FileSnapshot::capture(dir)->device;
    const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(60);
    ScratchMount bound(point, home.filePath("Documents/Project"));
    if (!bound.mounted())
        GTEST_SKIP() << "cannot mount here";
    ASSERT_EQ(FileSnapshot::capture(point)->device, device);

    Defaults::shared().setValue("language", QStringLiteral("en"));
    EXPECT_EQ(FileSnapshot::verifyDirectory(dir, later, device), QStringLiteral("Another volume is mounted inside"));
    EXPECT_EQ(FileSnapshot::verifyDirectory(point, later, device), QStringLiteral("Another volume is mounted inside"));
    Defaults::useMemoryBackend();
}

// Deeper than a walk recursing once per level could go on a small thread
// stack, and than the process may hold folders open: verified to the bottom.
TEST(FileSnapshotTest, TreesDeeperThanAThreadsStackAreVerifiedWhole)
{
    TempHome home;
    const QString top = home.filePath("deep");
    const DeepTreeGuard guard(top);
    const QDateTime scanned = QDateTime::currentDateTimeUtc().addSecs(5);
    ASSERT_GT(makeDeepTree(top, 20000, 100), 0);
    const quint64 device = FileSnapshot::capture(top)->device;
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit lowered = before;
    lowered.rlim_cur = std::min<rlim_t>(before.rlim_cur, 256);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::optional<QString> verdict = QStringLiteral("not run");
    onThreadWithStack(512 * 1024, [&] { verdict = FileSnapshot::verifyDirectory(top, scanned, device); });
    setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_EQ(verdict, std::nullopt);
}
