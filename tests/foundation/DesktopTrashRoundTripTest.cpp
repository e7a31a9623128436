#include "foundation/Defaults.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FileSnapshot.h"
#include "foundation/UserTrash.h"
#include "platform/files/TrashInfo.h"
#include "platform/volumes/MountedVolumes.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/FakeRunningApps.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

using namespace DeletionEngine;

namespace {

FileItem scanned(const QString &path, qint64 size)
{
    FileItem item;
    item.url = path;
    item.size = size;
    item.selected = true;
    item.snapshot = FileSnapshot::capture(path);
    item.scannedAt = QDateTime::currentDateTimeUtc();
    return item;
}

RemoveResult trashAll(const QList<FileItem> &items)
{
    RunRequest request;
    request.items = items;
    request.mode = DeleteMode::trash;
    return awaitResult(run(request).result());
}

QString infoOf(const QString &trashed)
{
    return platform::TrashInfo::infoPathOf(trashed);
}

} // namespace

// On a Linux home the engine, undo and purge all work on the desktop's Trash:
// what is moved there has its record, what leaves it takes the record along.
TEST(DesktopTrashRoundTrip, MoveUndoAndPurgeKeepItemsAndRecordsTogether)
{
    TempHome home{TempHome::LinuxLayout{}};
    FakeRunningApps apps;
    const QString trashFiles = home.filePath(".local/share/Trash/files");
    ASSERT_EQ(UserTrash::folder(), trashFiles);

    const QString report = home.makeFile("Documents/report.pdf", 10);
    const QString photo = home.makeFile("Downloads/report.pdf", 20); // same name
    RemoveResult moved = trashAll({scanned(report, 10), scanned(photo, 20)});
    ASSERT_EQ(moved.trashed.size(), 2);
    struct Expect
    {
        QString original;
        QString trashed;
    } expected[] = {
        {report, trashFiles + "/report.pdf"},
        {photo, trashFiles + "/report 2.pdf"},
    };
    for (int i = 0; i < 2; ++i) {
        const UndoPair &pair = moved.trashed.at(i);
        EXPECT_EQ(pair.original, expected[i].original);
        EXPECT_EQ(pair.trashed, expected[i].trashed);
        EXPECT_FALSE(pair.identity.isEmpty());
        QFile info(infoOf(pair.trashed));
        ASSERT_TRUE(info.open(QIODevice::ReadOnly)) << pair.trashed.toStdString();
        EXPECT_EQ(platform::TrashInfo::originalPath(info.readAll()), pair.original);
        EXPECT_TRUE(UserTrash::isInTrash(pair.trashed));
    }

    // Undo the first: back in place, its record gone.
    RemoveResult restored = awaitResult(restore({moved.trashed.at(0)}).result());
    EXPECT_EQ(restored.removed, QStringList{expected[0].trashed});
    EXPECT_TRUE(QFileInfo::exists(report));
    EXPECT_FALSE(QFileInfo::exists(infoOf(expected[0].trashed)));

    // Purge the second: gone for good, its record with it.
    RemoveResult purged = awaitResult(purge({moved.trashed.at(1)}).result());
    EXPECT_EQ(purged.removed, QStringList{expected[1].trashed});
    EXPECT_FALSE(QFileInfo::exists(expected[1].trashed));
    EXPECT_FALSE(QFileInfo::exists(infoOf(expected[1].trashed)));
    EXPECT_GT(purged.freed, 0);

    // Emptying the Trash for good (the Trash category) also takes the records.
    moved = trashAll({scanned(report, 10)});
    ASSERT_EQ(moved.trashed.size(), 1);
    const QString inTrash = moved.trashed.at(0).trashed;
    RunRequest empty;
    empty.items = {scanned(inTrash, 10)};
    empty.mode = DeleteMode::permanent;
    const RemoveResult emptied = awaitResult(run(empty).result());
    EXPECT_EQ(emptied.removed, QStringList{inTrash});
    EXPECT_FALSE(QFileInfo::exists(inTrash));
    EXPECT_FALSE(QFileInfo::exists(infoOf(inTrash)));
    EXPECT_TRUE(QDir(home.filePath(".local/share/Trash/info")).isEmpty());
}

TEST(DesktopTrashRoundTrip, TheTrashFoldersOfALinuxHome)
{
    TempHome home{TempHome::LinuxLayout{}};
    const QString volume = home.makeDir("media/Stick");
    const QString uid = QString::number(platform::currentUserId());
    const UserTrash::Folders folders(QStringList{volume});
    EXPECT_TRUE(folders.freedesktop());
    struct Case
    {
        QString path;
        bool inTrash;
    } cases[] = {
        {home.filePath(".local/share/Trash/files/report.pdf"), true},
        {home.filePath(".local/share/Trash/info/report.pdf.trashinfo"), false},
        {home.filePath(".local/share/Trash/files"), false},
        {home.filePath(".Trash/report.pdf"), false},
        {volume + "/.Trash-" + uid + "/files/photo.jpg", true},
        {volume + "/.Trash/" + uid + "/files/photo.jpg", true},
        {volume + "/.Trash-" + uid + "/info/photo.jpg.trashinfo", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(folders.contain(c.path), c.inTrash) << c.path.toStdString();
}

TEST(DesktopTrashRoundTrip, AFaultOfTheTrashNamesItsRealPlace)
{
    TempHome home{TempHome::LinuxLayout{}};
    Defaults::shared().setValue("language", QStringLiteral("en"));
    home.makeFile(".local/share/Trash", 1);
    const QString file = home.makeFile("Downloads/a.txt", 3);
    const platform::TrashMove moved = UserTrash::service().moveItem(file);
    EXPECT_EQ(UserTrash::failureText(moved), QStringLiteral("The Trash (~/.local/share/Trash) is not a folder"));
    EXPECT_TRUE(QFileInfo::exists(file));
    Defaults::useMemoryBackend();
}

// The administrator's move into the desktop's Trash: the record is written
// (reserving the name) before the line runs, and taken back when the user
// declines and nothing moved.
TEST(DesktopTrashRoundTrip, TheAdministratorsMoveKeepsTheRecordWithTheItem)
{
    TempHome home{TempHome::LinuxLayout{}};
    FakeRunningApps apps;
    const QString trashFiles = home.filePath(".local/share/Trash/files");
    const QString file = home.makeFile("Documents/owned-by-root.txt", 5);
    const QString target = trashFiles + "/owned-by-root.txt";
    for (const bool accept : {false, true}) {
        FakeAdminShell::Scope shell;
        (*shell).accept = accept;
        CancelFlag flag;
        const AdminOutcome out = awaitResult(moveToTrash({scanned(file, 5)}, {}, {}, flag));
        ASSERT_EQ((*shell).lines.size(), 1) << accept;
        EXPECT_EQ(out.undo.size(), accept ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(target), accept);
        QFile info(infoOf(target));
        EXPECT_EQ(info.exists(), accept);
        if (accept) {
            ASSERT_TRUE(info.open(QIODevice::ReadOnly));
            EXPECT_EQ(platform::TrashInfo::originalPath(info.readAll()), file);
        }
    }
}

// A name as long as the file system allows still goes to the Trash, however
// many items of that name go, on either home: the Trash name is shortened
// where it must be (the desktop's record needs room for ".trashinfo"), keeps
// the extension, and undo gives each item its whole name back.
TEST(DesktopTrashRoundTrip, NamesAsLongAsTheFileSystemAllowsGoAndComeBack)
{
    struct Case
    {
        const char *name;
        bool desktopTrash;
    } cases[] = {{"Mac-layout home", false}, {"Linux home", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<TempHome> home;
        if (c.desktopTrash)
            home.emplace(TempHome::LinuxLayout{});
        else
            home.emplace();
        // 254 bytes: each "é" takes two.
        const QString name = QString(123, QChar(0x00E9)) + QStringLiteral("-rep.log");
        ASSERT_EQ(QFile::encodeName(name).size(), 254);
        QList<FileItem> items;
        for (const char *folder : {"Downloads/", "Documents/", "Desktop/"})
            items << scanned(home->makeFile(QString::fromLatin1(folder) + name, 3), 3);
        const RemoveResult r = trashAll(items);
        EXPECT_TRUE(r.failed.isEmpty()) << r.failed.value(0).second.toStdString();
        ASSERT_EQ(r.trashed.size(), 3);
        for (const UndoPair &pair : r.trashed) {
            EXPECT_TRUE(pair.trashed.endsWith(QStringLiteral(".log"))) << pair.trashed.toStdString();
            if (c.desktopTrash)
                EXPECT_TRUE(QFileInfo::exists(infoOf(pair.trashed))) << pair.trashed.toStdString();
        }
        const RemoveResult back = awaitResult(restore(r.trashed).result());
        EXPECT_EQ(back.trashed.size(), 3);
        for (const FileItem &item : items)
            EXPECT_TRUE(QFileInfo::exists(item.url)) << item.url.toStdString();
    }
}
