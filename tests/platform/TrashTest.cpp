#include "platform/FileOps.h"
#include "platform/Trash.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(Trash, FreeNamesCountUpBeforeTheExtension)
{
    TempHome home;
    const platform::Trash trash = platform::Trash::forHome(home.path());
    const QString root = home.filePath(".Trash");
    struct Case
    {
        const char *name;
        QStringList existing;
        QStringList expected; // three successive choices within one call
    } cases[] = {
        {"report.pdf", {}, {"report.pdf", "report 2.pdf", "report 3.pdf"}},
        {"report.pdf", {"report.pdf"}, {"report 2.pdf", "report 3.pdf", "report 4.pdf"}},
        {"archive", {}, {"archive", "archive 2", "archive 3"}},
        {"archive.tar.gz", {}, {"archive.tar.gz", "archive.tar 2.gz", "archive.tar 3.gz"}},
        {".hidden", {".hidden"}, {".hidden 2", ".hidden 3", ".hidden 4"}},
    };
    for (const Case &c : cases) {
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        for (const QString &e : c.existing)
            home.makeFile(".Trash/" + e);
        QSet<QString> taken;
        for (const QString &expected : c.expected) {
            const QString chosen = trash.freeName(QString::fromUtf8(c.name), taken);
            EXPECT_EQ(chosen, root + "/" + expected) << c.name;
            taken.insert(chosen);
        }
    }
}

TEST(Trash, MovesUnderFreeNamesAndNeverReplaces)
{
    TempHome home;
    const platform::Trash trash = platform::Trash::forHome(home.path());
    home.makeFile(".Trash/report.pdf", 1);
    const QString a = home.makeFile("A/report.pdf", 2);
    const QString b = home.makeFile("B/report.pdf", 3);
    const QString dir = home.makeDir("C/archive");
    home.makeFile("C/archive/inner.txt", 4);

    const platform::TrashMove ma = trash.moveItem(a);
    const platform::TrashMove mb = trash.moveItem(b);
    const platform::TrashMove mc = trash.moveItem(dir);
    ASSERT_TRUE(ma.error.ok() && mb.error.ok() && mc.error.ok());
    EXPECT_EQ(ma.location, home.filePath(".Trash/report 2.pdf"));
    EXPECT_EQ(mb.location, home.filePath(".Trash/report 3.pdf"));
    EXPECT_EQ(mc.location, home.filePath(".Trash/archive"));
    EXPECT_EQ(readAll(home.filePath(".Trash/report.pdf")).size(), 1); // untouched
    EXPECT_EQ(readAll(mb.location).size(), 3);
    EXPECT_EQ(readAll(mc.location + "/inner.txt").size(), 4);
    EXPECT_FALSE(QFileInfo::exists(a));

    const platform::TrashMove gone = trash.moveItem(a);
    EXPECT_TRUE(gone.error.isMissing());
    EXPECT_TRUE(gone.location.isEmpty());
}

TEST(Trash, CreatesAMissingTrashPrivateToTheUser)
{
    TempHome home;
    QDir(home.filePath(".Trash")).removeRecursively();
    const QString file = home.makeFile("Downloads/a.zip", 5);
    const platform::TrashMove moved = platform::Trash::forHome(home.path()).moveItem(file);
    ASSERT_TRUE(moved.error.ok()) << moved.error.text().toStdString();
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(home.filePath(".Trash")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Trash, MovesAcrossDevicesByCopyAndRemove)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/vesk-trash-XXXXXX"));
    TempHome home;
    struct stat a, b;
    if (!other.isValid() || stat("/dev/shm", &a) != 0
        || stat(QFile::encodeName(home.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second device to move from";

    // A folder with a file, a subfolder and a link pointing out of it.
    const QString src = other.filePath("bundle");
    QDir().mkpath(src + "/sub");
    QFile f(src + "/sub/data.bin");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(70000, 'q'));
    f.close();
    ASSERT_TRUE(QFile::link(home.path(), src + "/outside"));
    home.makeFile(".Trash/bundle"); // the first name is taken

    const platform::TrashMove moved = platform::Trash::forHome(home.path()).moveItem(src);
    ASSERT_TRUE(moved.error.ok()) << moved.error.text().toStdString();
    EXPECT_EQ(moved.location, home.filePath(".Trash/bundle 2"));
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_EQ(readAll(moved.location + "/sub/data.bin"), QByteArray(70000, 'q'));
    EXPECT_EQ(QFileInfo(moved.location + "/outside").symLinkTarget(), home.path());
    EXPECT_TRUE(QFileInfo::exists(home.filePath("Downloads"))); // the link's target survived
}

TEST(FileOps, RenameNoReplaceRefusesAnExistingTarget)
{
    TempHome home;
    const QString from = home.makeFile("from.txt", 1);
    const QString to = home.makeFile("to.txt", 2);
    EXPECT_EQ(platform::renameNoReplace(from, to).code, EEXIST);
    EXPECT_EQ(readAll(to).size(), 2);
    EXPECT_TRUE(QFileInfo::exists(from));
}

TEST(FileOps, RemovalNeverFollowsLinks)
{
    TempHome home;
    const QString keep = home.makeFile("Documents/keep/precious.txt", 9);
    const QString victim = home.makeDir("Caches/victim");
    home.makeFile("Caches/victim/junk.bin", 3);
    ASSERT_TRUE(QFile::link(home.filePath("Documents/keep"), victim + "/link-to-dir"));
    ASSERT_TRUE(QFile::link(keep, victim + "/link-to-file"));
    ASSERT_TRUE(platform::removeItem(victim).ok());
    EXPECT_FALSE(QFileInfo::exists(victim));
    EXPECT_EQ(readAll(keep).size(), 9);

    // A link given as the item itself is removed as the link.
    const QString link = home.filePath("Caches/only-link");
    ASSERT_TRUE(QFile::link(home.filePath("Documents/keep"), link));
    ASSERT_TRUE(platform::removeItem(link).ok());
    EXPECT_EQ(readAll(keep).size(), 9);
    EXPECT_TRUE(platform::removeItem(link).isMissing());
}

TEST(FileOps, RemovalLeavesAVolumeMountedInsideAlone)
{
    TempHome home;
    const QString folder = home.makeDir("Caches/with-mount");
    const QString point = home.makeDir("Caches/with-mount/volume");
    home.makeFile("Caches/with-mount/junk.bin", 2);
    if (mount("none", QFile::encodeName(point).constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a scratch volume here";
    QFile onVolume(point + "/precious.txt");
    onVolume.open(QIODevice::WriteOnly);
    onVolume.write("keep");
    onVolume.close();

    const platform::FileError error = platform::removeItem(folder);
    const bool kept = QFileInfo::exists(point + "/precious.txt");
    umount(QFile::encodeName(point).constData());
    EXPECT_EQ(error.code, EXDEV);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(QFileInfo::exists(home.filePath("Caches/with-mount/junk.bin")));
}

TEST(FileOps, ErrorsClassifyByErrno)
{
    struct Case
    {
        int code;
        bool permission;
        bool missing;
    } cases[] = {{EACCES, true, false}, {EPERM, true, false}, {ENOENT, false, true},
                 {EBUSY, false, false}, {0, false, false}};
    for (const Case &c : cases) {
        const platform::FileError e{c.code};
        EXPECT_EQ(e.isPermission(), c.permission) << c.code;
        EXPECT_EQ(e.isMissing(), c.missing) << c.code;
    }
}

TEST(FileOps, TheFaultSeamStopsRemovalsAndMoves)
{
    TempHome home;
    const QString file = home.makeFile("Downloads/x.bin", 1);
    platform::setFileFaultForTesting([&](const QString &p) { return p == file ? EACCES : 0; });
    EXPECT_TRUE(platform::removeItem(file).isPermission());
    EXPECT_TRUE(platform::Trash::forHome(home.path()).moveItem(file).error.isPermission());
    platform::setFileFaultForTesting({});
    EXPECT_TRUE(QFileInfo::exists(file));
}
