#include "platform/files/FileOps.h"
#include "platform/files/Trash.h"
#include "platform/files/TrashInfo.h"
#include "platform/volumes/MountedVolumes.h"
#include "support/ScratchMount.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

using platform::Trash;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void ageBy(const QString &path, int seconds)
{
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    const struct utimbuf times
    {
        st.st_atime - seconds, st.st_mtime - seconds
    };
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
}

} // namespace

TEST(DesktopTrash, TheInfoFileNamesThePathAndTheTime)
{
    struct Case
    {
        const char *path;
        const char *encoded;
    } cases[] = {
        {"/home/u/report.pdf", "/home/u/report.pdf"},
        {"/home/u/my notes/a b.txt", "/home/u/my%20notes/a%20b.txt"},
        {"/home/u/100%/#1?.txt", "/home/u/100%25/%231%3F.txt"},
        {"/home/u/文件.txt", "/home/u/%E6%96%87%E4%BB%B6.txt"},
    };
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    for (const Case &c : cases) {
        const QByteArray text = platform::TrashInfo::text(QString::fromUtf8(c.path), when);
        EXPECT_EQ(text, QByteArray("[Trash Info]\nPath=") + c.encoded + "\nDeletionDate=2026-03-04T05:06:07\n")
            << c.path;
        EXPECT_EQ(platform::TrashInfo::originalPath(text), QString::fromUtf8(c.path));
    }
    EXPECT_EQ(platform::TrashInfo::infoPathOf("/t/Trash/files/a.txt"), "/t/Trash/info/a.txt.trashinfo");
    EXPECT_EQ(platform::TrashInfo::infoPathOf("/t/Trash/a.txt"), QString());
}

// Move, info file, name clash: every item lands in files/ beside a record the
// desktop's Trash reads, under a name free in both folders.
TEST(DesktopTrash, MovesWithAnInfoFileUnderAFreeName)
{
    TempHome home{TempHome::LinuxLayout{}};
    const Trash trash = Trash::forHome(home.path());
    ASSERT_EQ(trash.style(), Trash::Style::freedesktop);
    const QString root = home.filePath(".local/share/Trash");
    ASSERT_EQ(trash.itemsFolder(), root + "/files");

    struct Case
    {
        const char *item;
        const char *expected; // name in files/
    } cases[] = {
        {"Documents/a b.txt", "a b.txt"},
        {"Downloads/a b.txt", "a b 2.txt"},           // same name: numbered
        {"Desktop/folder", "folder"},                 // a folder whole
        {"Documents/reserved.txt", "reserved 2.txt"}, // its info name was taken
    };
    ASSERT_TRUE(trash.ensureRoot().ok());
    QFile(root + "/info/reserved.txt.trashinfo").open(QIODevice::WriteOnly);
    home.makeFile("Desktop/folder/inner.txt", 5);
    for (const Case &c : cases) {
        const QString item = home.filePath(c.item);
        if (!QFileInfo::exists(item))
            home.makeFile(c.item, 3);
        const platform::TrashMove moved = trash.moveItem(item);
        ASSERT_TRUE(moved.error.ok()) << c.item << moved.error.text().toStdString();
        EXPECT_TRUE(moved.renamed);
        EXPECT_EQ(moved.location, root + "/files/" + c.expected);
        EXPECT_FALSE(QFileInfo::exists(item));
        const QByteArray info = readAll(root + "/info/" + c.expected + ".trashinfo");
        EXPECT_EQ(platform::TrashInfo::originalPath(info), item) << info.toStdString();
        EXPECT_TRUE(QRegularExpression("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")
                        .match(QString::fromUtf8(info))
                        .hasMatch());
    }
    EXPECT_TRUE(QFileInfo::exists(root + "/files/folder/inner.txt"));
    // The Trash and its two folders are private to the user.
    for (const QString &folder : {root, root + "/files", root + "/info"})
        EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0) << folder.toStdString();
}

// A move cut short between the info file and the rename leaves only the info
// file: nothing lists it (the items are read from files/), and a later run
// clears it once it is too old to belong to a move still under way. A move
// that fails takes its info file back at once.
TEST(DesktopTrash, AnInterruptedMoveLeavesNoItemWithoutItsRecord)
{
    TempHome home{TempHome::LinuxLayout{}};
    const Trash trash = Trash::forHome(home.path());
    ASSERT_TRUE(trash.ensureRoot().ok());
    const QString info = trash.root() + "/info/";

    // The rename fails (the item vanished): no record stays behind.
    const platform::TrashMove gone = trash.moveItem(home.filePath("Documents/never.txt"));
    EXPECT_TRUE(gone.error.isMissing());
    EXPECT_TRUE(QDir(info).isEmpty());

    // Records left by interrupted moves: an old one, a young one (maybe a move
    // under way), and an old one whose item is there.
    for (const char *name : {"old.txt", "young.txt", "kept.txt"})
        QFile(info + name + ".trashinfo").open(QIODevice::WriteOnly);
    home.makeFile(".local/share/Trash/files/kept.txt", 1);
    ageBy(info + "old.txt.trashinfo", Trash::orphanInfoAgeSeconds + 60);
    ageBy(info + "kept.txt.trashinfo", Trash::orphanInfoAgeSeconds + 60);
    EXPECT_EQ(QDir(trash.itemsFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"kept.txt"});
    trash.sweepOrphanInfo();
    EXPECT_EQ(QDir(info).entryList(QDir::Files, QDir::Name),
              (QStringList{"kept.txt.trashinfo", "young.txt.trashinfo"}));

    // Forgetting an item that left the Trash takes its record.
    platform::TrashInfo::forgetItem(trash.itemsFolder() + "/kept.txt");
    EXPECT_FALSE(QFileInfo::exists(info + "kept.txt.trashinfo"));
}

// An item on another volume goes to that volume's own Trash, renamed there,
// with its record beside it.
TEST(DesktopTrash, AnItemOnAnotherVolumeGoesToThatVolumesTrash)
{
    TempHome home{TempHome::LinuxLayout{}};
    const QString point = home.makeDir("stick");
    ScratchMount stick(point);
    if (!stick.mounted())
        GTEST_SKIP() << "cannot mount a scratch volume here";
    QFile f(point + "/photo.jpg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpeg");
    f.close();

    const Trash trash = Trash::forHome(home.path());
    const platform::TrashMove moved = trash.moveItem(point + "/photo.jpg");
    ASSERT_TRUE(moved.error.ok()) << moved.error.text().toStdString();
    const QString volumeTrash = point + "/.Trash-" + QString::number(platform::currentUserId());
    EXPECT_EQ(moved.location, volumeTrash + "/files/photo.jpg");
    EXPECT_TRUE(moved.renamed);
    EXPECT_EQ(readAll(moved.location), "jpeg");
    EXPECT_EQ(platform::TrashInfo::originalPath(readAll(volumeTrash + "/info/photo.jpg.trashinfo")),
              point + "/photo.jpg");
    EXPECT_TRUE(Trash::volumeItemFolders(point, Trash::Style::freedesktop, platform::currentUserId())
                    .contains(volumeTrash + "/files"));
    // The home's Trash was not used.
    EXPECT_TRUE(QDir(trash.itemsFolder()).isEmpty());
}
