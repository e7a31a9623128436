#include "storage/DiskMapScanner.h"
#include "storage/DuplicateFinder.h"
#include "storage/LargeFileFinder.h"
#include "storage/PhoneBackup.h"

#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// A program beside us swaps a scan's start folder (or a folder above it) for a
// link to a folder outside the home after the user chose it: no scan lists
// anything from there, so nothing of it is ever offered for removal.
TEST(StartFolderLink, NoScanWalksASwappedStartFolder)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    TempHome home;
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    // The same small tree in the folder outside and, for the control run, at
    // the swapped place itself.
    const auto fill = [](const QString &folder) {
        QDir().mkpath(folder + QStringLiteral("/inner"));
        QDir().mkpath(folder + QStringLiteral("/Backup/device1"));
        for (const char *name : {"a.bin", "b.bin", "inner/c.bin", "inner/d.bin"}) {
            QFile f(folder + QLatin1Char('/') + QString::fromLatin1(name));
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(40000, 'x')); // identical: duplicate pairs
        }
    };
    fill(outside.path());

    struct Case
    {
        const char *name;
        QString start;                              // home-relative folder the scan starts from
        QString swapped;                            // home-relative place swapped for the link
        std::function<int(const QString &)> listed; // how many entries the scan lists
    };
    const QList<Case> cases{
        {"large files", "Movies", "Movies",
         [](const QString &root) { return int(LargeFileFinder::find(root, 1, std::nullopt).files.size()); }},
        {"duplicates", "Downloads", "Downloads",
         [](const QString &root) { return int(DuplicateFinder::find({root}, 1).groups.size()); }},
        {"space map", "Work/inner", "Work",
         [](const QString &root) {
             DiskMapScanner scanner;
             return int(awaitResult(scanner.scan(root, true)).nodes.size());
         }},
        {"phone backups", "Library/Application Support/MobileSync/Backup", "Library/Application Support/MobileSync",
         [](const QString &) { return int(PhoneBackup::list().size()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The swapped place becomes a link to `outside`; the start folder is
        // that place or a folder below it.
        const QString link = home.filePath(c.swapped);
        fill(link);
        EXPECT_GT(c.listed(home.filePath(c.start)), 0) << "the scan lists the real folder";
        ASSERT_TRUE(QDir(link).removeRecursively());
        ASSERT_TRUE(QFile::link(outside.path(), link));
        ASSERT_TRUE(QFileInfo(home.filePath(c.start)).isDir()) << "the start folder resolves through the link";
        EXPECT_EQ(c.listed(home.filePath(c.start)), 0);
        QFile::remove(link);
    }
}
