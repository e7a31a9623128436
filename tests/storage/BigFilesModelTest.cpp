/*
 * Drives the model of the big files page from two sides: some tests hand it invented entries
 * through setFiles and setGroups, others write real files into a temporary home, scan them and
 * remove or restore them. Scans, selection totals, removals and restores finish later through the
 * event loop, so a test has to wait for each before reading its result. Settings and clock are
 * global, and the fixture swaps both. A full run goes from startScan through the selection to
 * deleteSelected, whose outcome comes back in the feedback signal. The last test parses a list of
 * recently used files by itself.
 */
#include "storage/BigFilesModel.h"
#include "foundation/RemovalCount.h"
#include "storage/StorageSettings.h"

#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/FileItem.h"
#include "storage/BigFileList.h"
#include "storage/DuplicateRowList.h"
#include "storage/RecentlyUsed.h"
#include "support/Await.h"
#include "support/EngineRemoval.h"
#include "support/Immutable.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A generator with 32-bit wraparound; the top byte of each state is kept because the low bits of
// such a generator repeat after few steps. Equal seeds give equal bytes, which is how the tests
// make duplicates, and different seeds keep files from being taken for copies.
QByteArray content(int seed, qint64 n)
{
    QByteArray data(n, Qt::Uninitialized);
    quint32 x = quint32(seed) * 2654435761u + 7;
    for (char &c : data) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    return data;
}

// Returns the path even when the file could not be opened, so a failure shows up later in the test
// that uses it. The file is closed, and its bytes are written out, before the caller gets the
// path.
QString write(const TempHome &home, const QString &relative, const QByteArray &data)
{
    const QString path = home.filePath(relative);
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
    return path;
}

// A file with `bytes` bytes allocated on disk, without writing them.
QString allocate(const TempHome &home, const QString &relative, qint64 bytes)
{
    const QString path = home.filePath(relative);
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // posix_fallocate returns the error number itself and does not set errno, so it is
        // compared with 0. A file merely extended by truncation would be sparse and take almost no
        // space, while the limit tested with it goes by allocated size.
        EXPECT_EQ(::posix_fallocate(fd, 0, bytes), 0);
        ::close(fd);
    }
    return path;
}

// Runs the event loop while it waits, up to 60 seconds, so that results queued for the model can
// arrive. A timeout ends this helper and not the calling test.
void waitForScan(const BigFilesModel &model)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.scanning(); }, 60000));
}

QStringList relative(const TempHome &home, const QStringList &paths)
{
    QStringList out;
    // The extra 1 drops the slash after the home folder. Paths have to lie inside the home, since
    // the prefix is cut by length and not compared.
    for (const QString &path : paths)
        out << path.mid(home.path().size() + 1);
    return out;
}

QStringList fileNames(const BigFilesModel &model, BigFileKind::Kind kind)
{
    QStringList out;
    // visibleFiles gives indexes into files() in the order shown, so the result tests the filter
    // and the sort together.
    for (int i : model.visibleFiles(kind))
        out << FS::lastComponent(model.files().at(i).url);
    return out;
}

class BigFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Clock::install(&clock);
    }
    void TearDown() override
    {
        // The clock member is destroyed after this, so the global pointer to it has to be taken
        // back here.
        Clock::install(nullptr);
        Defaults::useMemoryBackend();
    }

    // Builds an entry without making a file. With no age given the last use stays empty, which the
    // model treats as never opened; no snapshot is set either.
    BigFile file(const QString &name, std::optional<qint64> openedSecondsAgo, qint64 size = 1)
    {
        BigFile f;
        f.id = QUuid::createUuid();
        f.url = home.filePath(QStringLiteral("Downloads/") + name);
        f.size = size;
        if (openedSecondsAgo)
            f.lastOpened = clock.now().addSecs(-*openedSecondsAgo);
        return f;
    }

    TempHome home;
    ManualClock clock{QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC)};
};

} // namespace

TEST_F(BigFiles, RootsComeFromTheDefaultsOrTheUsualFolders)
{
    // Movies is not made, so it is missing from the roots and still appears in the menu below.
    home.makeDir(QStringLiteral("Downloads"));
    home.makeDir(QStringLiteral("Documents"));
    home.makeDir(QStringLiteral("Desktop"));
    {
        BigFilesModel model;
        EXPECT_EQ(relative(home, model.roots()), QStringList({"Downloads", "Desktop", "Documents"}));
    }
    // A stored empty list counts like no list: the next model starts from the usual folders again.
    Defaults::shared().setValue(StorageSettings::bigFilesRoots.key(), QVariantList());
    {
        BigFilesModel model;
        EXPECT_EQ(relative(home, model.roots()), QStringList({"Downloads", "Desktop", "Documents"}));
        // Every change is saved at once.
        model.toggleRoot(home.filePath(QStringLiteral("Desktop")), false);
        // The same folder is given as a file URL and then as a plain path; it has to be stored
        // once, as a path.
        model.addRoot(QUrl::fromLocalFile(home.filePath(QStringLiteral("Projects"))).toString());
        model.addRoot(home.filePath(QStringLiteral("Projects")));
        EXPECT_EQ(relative(home, *Defaults::shared().stringArray(StorageSettings::bigFilesRoots.key())),
                  QStringList({"Downloads", "Documents", "Projects"}));
        // The usual folders stay in the menu, unchecked; another root follows them.
        QStringList menu;
        for (const QVariant &entry : model.locationFolders())
            menu << entry.toMap().value("title").toString() + (entry.toMap().value("checked").toBool() ? "*" : "");
        EXPECT_EQ(menu, QStringList({"~/Downloads*", "~/Desktop", "~/Documents*", "~/Movies", "~/Projects*"}));
    }
    {
        // A new model reads back what the last one saved, with Desktop gone and Projects at the
        // end.
        BigFilesModel model;
        EXPECT_EQ(relative(home, model.roots()), QStringList({"Downloads", "Documents", "Projects"}));
    }
}

TEST_F(BigFiles, MinimumSizeFallsBackTo100UnlessItIsAUsableInteger)
{
    struct Row
    {
        const char *name;
        QVariant stored;
        int expected;
    };
    // Megabytes are decimal here: 9223372036855 times 1,000,000 is more than 9223372036854775807,
    // the largest signed 64-bit value, so that setting falls back to 100, while 0 is a valid
    // choice. Text is refused even when it reads as a number.
    const QList<Row> rows = {
        {"absent", QVariant(), 100},
        {"integer", QVariant(qint64(500)), 500},
        {"zero", QVariant(qint64(0)), 0},
        {"text", QVariant(QStringLiteral("50")), 100},
        {"fraction", QVariant(2.5), 100},
        {"negative", QVariant(qint64(-1)), 100},
        {"bytes leave 64 bits", QVariant(qint64(9223372036855LL)), 100},
        {"largest", QVariant(std::numeric_limits<qint64>::max()), 100},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // An invalid QVariant stands for no setting; the key has to be removed, or the model could
        // read another row's value.
        if (row.stored.isValid())
            Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), row.stored);
        else
            Defaults::shared().remove(StorageSettings::bigFilesMinMB.key());
        BigFilesModel model;
        EXPECT_EQ(model.minSizeMB(), row.expected);
    }
    EXPECT_EQ(BigFilesModel::minBytes(100), std::optional<qint64>(100000000));
    EXPECT_EQ(BigFilesModel::minBytes(9223372036854LL), std::optional<qint64>(9223372036854000000LL));
    // One less, 9223372036854, still fits as 9223372036854000000; from here on the result is empty
    // instead of wrapped.
    EXPECT_EQ(BigFilesModel::minBytes(9223372036855LL), std::nullopt);
    EXPECT_EQ(BigFilesModel::minBytes(-1), std::nullopt);

    // Choosing a size saves it, also when it does not change.
    BigFilesModel model;
    QSignalSpy changed(&model, &BigFilesModel::minSizeMBChanged);
    // The key goes after the model has read it, so the model still holds 100. Setting 100 again is
    // then no change and sends no signal, yet the key has to be back.
    Defaults::shared().remove(StorageSettings::bigFilesMinMB.key());
    model.setMinSizeMB(100);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Defaults::shared().intValue(StorageSettings::bigFilesMinMB.key()), std::optional<qint64>(100));
    model.setMinSizeMB(1000);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Defaults::shared().intValue(StorageSettings::bigFilesMinMB.key()), std::optional<qint64>(1000));
}

TEST_F(BigFiles, CategoriesByExtensionAndLastUse)
{
    BigFilesModel model;
    // Watches the list for the rest of the test and checks that its signals and row counts agree
    // through each filter and sort; problems are logged as warnings.
    QAbstractItemModelTester shownTester(model.shownFiles(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // 31536000 seconds is 365 days, so setup.dmg lies exactly on the limit and backup.tar.gz one
    // second past it. The sizes fall from 50 to 10, which gives the order by size, and the
    // capitals in MOV must not matter.
    model.setFiles({file("trip.MOV", 10, 50), file("setup.dmg", 31536000, 40), file("backup.tar.gz", 31536001, 30),
                    file("notes.bin", std::nullopt, 20), file("movie.mkv", 400 * 86400, 10)});
    struct Row
    {
        BigFileKind::Kind kind;
        QStringList expected;
    };
    const QList<Row> rows = {
        {BigFileKind::all, {"trip.MOV", "setup.dmg", "backup.tar.gz", "notes.bin", "movie.mkv"}},
        {BigFileKind::video, {"trip.MOV", "movie.mkv"}},
        {BigFileKind::installer, {"setup.dmg"}},
        {BigFileKind::archive, {"backup.tar.gz"}},
        // Exactly a year is not old; a second more is; never opened counts as old.
        {BigFileKind::old, {"backup.tar.gz", "notes.bin", "movie.mkv"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(BigFileKind::rawValue(row.kind).toStdString());
        EXPECT_EQ(fileNames(model, row.kind), row.expected);
    }
    EXPECT_EQ(model.itemBytes(BigFileKind::video), 60);
    EXPECT_EQ(model.itemCount(BigFileKind::duplicates), 0);
    EXPECT_EQ(model.categories().at(5).toMap().value("bytesText").toString(), QStringLiteral("—"));
    // The count under each title: one file, or one group, is not "1 files".
    const auto countLine = [&model](BigFileKind::Kind kind) {
        // Gives an empty string when the kind is not listed, so a missing category fails the
        // comparison.
        for (const QVariant &entry : model.categories()) {
            if (entry.toMap().value("kind") == BigFileKind::rawValue(kind))
                return entry.toMap().value("countText").toString();
        }
        return QString();
    };
    DuplicateGroup pair;
    pair.id = QUuid::createUuid();
    pair.files = {LargeFile{}, LargeFile{}};
    const QList<std::pair<BigFileKind::Kind, QString>> counts = {
        {BigFileKind::video, "2 files"}, {BigFileKind::installer, "1 file"}, {BigFileKind::duplicates, "0 groups"}};
    for (const auto &[kind, expected] : counts)
        EXPECT_EQ(countLine(kind), expected) << BigFileKind::rawValue(kind).toStdString();
    model.setGroups({pair});
    EXPECT_EQ(countLine(BigFileKind::duplicates), QStringLiteral("1 group"));
    model.setGroups({});

    // By last use: never opened first, then the oldest.
    model.setSortByAge(true);
    // After the entry without a date come 400 days, a year and a second, a year, and ten seconds.
    EXPECT_EQ(fileNames(model, BigFileKind::all),
              QStringList({"notes.bin", "movie.mkv", "backup.tar.gz", "setup.dmg", "trip.MOV"}));
    EXPECT_EQ(model.shownFiles()->data(model.shownFiles()->index(0), BigFileList::DetailRole).toString(),
              QStringLiteral("~/Downloads"));
    EXPECT_EQ(model.shownFiles()->data(model.shownFiles()->index(4), BigFileList::DetailRole).toString(),
              QStringLiteral("~/Downloads · opened today"));

    // "Select All Here" selects the shown files only, then clears them.
    model.setCategory(QStringLiteral("video"));
    model.toggleShownSelection();
    EXPECT_TRUE(model.allShownSelected());
    // The ticks change at once, the count behind them later, so it is read after the selection has
    // settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
    EXPECT_EQ(model.selectedCount(), 2);
    model.setCategory(QStringLiteral("all"));
    // Two of the five files now shown are ticked, which is not all of them.
    EXPECT_FALSE(model.allShownSelected());
    model.setCategory(QStringLiteral("video"));
    model.toggleShownSelection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
    EXPECT_EQ(model.selectedCount(), 0);
}

// A name with a line break reads whole on its one-line row; the path the
// removal uses keeps the break.
TEST_F(BigFiles, ALineBreakInANameShowsAsASymbol)
{
    BigFilesModel model;
    model.setFiles({file("Line\nFolder/clip\nfinal.mov", 10, 50)});
    DuplicateGroup pair;
    pair.id = QUuid::createUuid();
    pair.size = 2;
    for (const QString &folder : {QStringLiteral("A\nB"), QStringLiteral("C")}) {
        LargeFile copy;
        copy.id = QUuid::createUuid();
        copy.url = home.filePath(folder + QStringLiteral("/two\nlines.bin"));
        copy.size = 2;
        pair.files << copy;
    }
    model.setGroups({pair});
    const QAbstractItemModel *big = model.shownFiles();
    const QAbstractItemModel *dups = model.duplicateRows();
    ASSERT_EQ(big->rowCount(), 1);
    ASSERT_EQ(dups->rowCount(), 3); // the group's line and its two copies
    const QString mark = QStringLiteral("\u23CE");
    // Row 0 of the duplicates is the group's own line, so the first copy, from the folder with the
    // break, is row 1. The two path rows expect the raw break, because a path with the symbol in
    // it would name another file.
    const struct
    {
        const QAbstractItemModel *list;
        int row;
        int role;
        QString shown;
    } rows[] = {
        {big, 0, BigFileList::NameRole, "clip" + mark + "final.mov"},
        {big, 0, BigFileList::DetailRole, "~/Downloads/Line" + mark + "Folder · opened today"},
        {big, 0, BigFileList::PathRole, home.filePath("Downloads/Line\nFolder/clip\nfinal.mov")},
        {dups, 1, DuplicateRowList::NameRole, "two" + mark + "lines.bin"},
        {dups, 1, DuplicateRowList::FolderRole, "~/A" + mark + "B"},
        {dups, 1, DuplicateRowList::PathRole, home.filePath("A\nB/two\nlines.bin")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.shown.toStdString());
        EXPECT_EQ(row.list->data(row.list->index(row.row, 0), row.role).toString(), row.shown);
    }
}

// A copy's date reads as days read elsewhere, in the page's language.
TEST_F(BigFiles, ACopysDateReadsInThePagesLanguage)
{
    BigFilesModel model;
    DuplicateGroup pair;
    pair.id = QUuid::createUuid();
    for (const char *name : {"a.zip", "b.zip"}) {
        LargeFile copy;
        copy.id = QUuid::createUuid();
        copy.url = home.filePath(QStringLiteral("Downloads/") + QLatin1String(name));
        // No time zone is given, so this is local time and shows as 16:54 wherever the test runs.
        copy.modified = QDateTime(QDate(2026, 12, 3), QTime(16, 54));
        pair.files << copy;
    }
    model.setGroups({pair});
    const QAbstractItemModel *dups = model.duplicateRows();
    const struct
    {
        const char *language;
        QString shown;
    } rows[] = {
        {"en", QStringLiteral("Modified Dec 3, 2026 at 4:54 PM")},
        {"zh", QString::fromUtf8("修改于 2026年12月3日 16:54")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.language);
        // The rows are not set again between the languages, so the text has to follow the language
        // in force when the cell is read.
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(row.language));
        EXPECT_EQ(dups->data(dups->index(1, 0), DuplicateRowList::ModifiedRole).toString(), row.shown);
    }
}

TEST_F(BigFiles, ScanListsFilesFromTheMinimumAndDuplicatesFromOneMegabyte)
{
    Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), qint64(100));
    // Allocated sizes are whole blocks: the largest below 100,000,000 and the
    // smallest above it.
    allocate(home, QStringLiteral("Downloads/below.dmg"), 99999744);
    // 24414 blocks of 4096 bytes make 99999744 and 24415 make 100003840, one on either side of the
    // limit of 100 MB.
    allocate(home, QStringLiteral("Downloads/above.dmg"), 100003840);
    // Two identical files of 1.5 MB: too small for the list of large files, big enough to be
    // compared as duplicates.
    write(home, QStringLiteral("Downloads/song.mp3"), content(1, 1500000));
    write(home, QStringLiteral("Documents/song.mp3"), content(1, 1500000));
    // The same file reached from two roots is listed once.
    write(home, QStringLiteral("Documents/Nested/x"), QByteArray(1, 'x'));
    home.makeDir(QStringLiteral("Desktop"));

    BigFilesModel model;
    QAbstractItemModelTester rowsTester(model.duplicateRows(), QAbstractItemModelTester::FailureReportingMode::Warning);
    model.addRoot(home.filePath(QStringLiteral("Downloads")));
    // The home contains the other roots, so files below them are reached more than once; the
    // missing folder added next must not mark the scan as partial.
    model.addRoot(home.path());
    model.addRoot(home.filePath(QStringLiteral("Missing")));
    model.setCategory(QStringLiteral("video"));
    model.startScan();
    EXPECT_TRUE(model.scanning());
    EXPECT_EQ(model.status(), QStringLiteral("Preparing…"));
    {
        // The line on screen follows a language switch.
        QSignalSpy redrawn(&model, &BigFilesModel::statusChanged);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
        EXPECT_EQ(redrawn.size(), 1);
        // No event was handled since the scan began: the line is still its first.
        EXPECT_EQ(model.status(), QStringLiteral("准备中…"));
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    waitForScan(model);
    EXPECT_TRUE(model.scannedOnce());
    EXPECT_EQ(fileNames(model, BigFileKind::all), QStringList({"above.dmg"}));
    ASSERT_EQ(model.groups().size(), 1);
    // The two songs form one group of exactly two; a copy met again through the home must not be
    // added as a third.
    EXPECT_EQ(model.groups().first().files.size(), 2);
    // Nothing in videos: the first category with entries is shown.
    EXPECT_EQ(model.category(), QStringLiteral("all"));
    EXPECT_EQ(model.duplicateRows()->rowCount(), 3);
    EXPECT_FALSE(model.partial());
}

TEST_F(BigFiles, OnlyDuplicatesSwitchTheCategoryToDuplicates)
{
    // At 1000 MB neither archive is listed as a large file, so the duplicates are the one category
    // with entries and the chosen videos have to give way.
    Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), qint64(1000));
    write(home, QStringLiteral("Downloads/a.zip"), content(2, 1200000));
    write(home, QStringLiteral("Documents/a.zip"), content(2, 1200000));
    BigFilesModel model;
    model.setCategory(QStringLiteral("video"));
    model.startScan();
    waitForScan(model);
    EXPECT_TRUE(model.files().isEmpty());
    EXPECT_EQ(model.category(), QStringLiteral("duplicates"));
}

TEST_F(BigFiles, NewScanCancelsThePreviousOneWhichPublishesNothing)
{
    write(home, QStringLiteral("Downloads/a.zip"), content(2, 1200000));
    write(home, QStringLiteral("Documents/a.zip"), content(2, 1200000));
    BigFilesModel model;
    QSignalSpy published(&model, &BigFilesModel::scanningChanged);
    model.startScan();
    // Called while the model still counts as scanning, since no event was handled in between. It
    // stays in that state, so the signal comes once for going in and once for coming out.
    model.startScan();
    waitForScan(model);
    // One start, one publication.
    EXPECT_EQ(published.count(), 2);
    EXPECT_EQ(model.groups().size(), 1);
}

TEST_F(BigFiles, DefaultSelectionAndCopyChoices)
{
    // Newest first: the Documents copy is newer than the Downloads one.
    const auto pair = [&](const QString &name, int seed, const QString &newer, const QString &older) {
        // Both files get the same seed and so the same bytes; the older one is written first.
        const QString a = write(home, older + u'/' + name, content(seed, 1100000));
        const QString b = write(home, newer + u'/' + name, content(seed, 1100000));
        QFile(a).setFileTime(QDateTime::currentDateTimeUtc().addDays(-3), QFileDevice::FileModificationTime);
        QFile(b).setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime);
    };
    pair(QStringLiteral("report.pdf"), 1, QStringLiteral("Documents"), QStringLiteral("Downloads"));
    pair(QStringLiteral("photo.jpg"), 2, QStringLiteral("Documents"), QStringLiteral("Desktop"));
    pair(QStringLiteral("lib.bin"), 3, QStringLiteral("Downloads"), QStringLiteral("Documents/app/node_modules/x"));
    // Three copies, two of them in sibling folders "b" and "bc".
    const QString third = write(home, QStringLiteral("Documents/a/b/track.wav"), content(4, 1300000));
    write(home, QStringLiteral("Documents/a/bc/track.wav"), content(4, 1300000));
    write(home, QStringLiteral("Desktop/track.wav"), content(4, 1300000));

    BigFilesModel model;
    model.startScan();
    waitForScan(model);
    ASSERT_EQ(model.groups().size(), 4);
    const auto groupOf = [&](const QString &name) {
        for (int g = 0; g < model.groups().size(); ++g) {
            // Groups are found by the name of their first copy, so the test does not depend on
            // their order; -1 means there is none.
            if (FS::lastComponent(model.groups().at(g).files.first().url) == name)
                return g;
        }
        return -1;
    };
    const auto selected = [&](int g) {
        QStringList out;
        for (const LargeFile &file : model.groups().at(g).files) {
            if (file.selected)
                out << file.url.mid(home.path().size() + 1);
        }
        return out;
    };
    // The scan itself ticks the older copy in Downloads. The older copy of the photo, on the
    // Desktop, is left for the user to choose.
    EXPECT_EQ(selected(groupOf("report.pdf")), QStringList({"Downloads/report.pdf"}));
    EXPECT_EQ(selected(groupOf("photo.jpg")), QStringList());
    // One copy lies under node_modules, which makes the whole group a project group: nothing is
    // ticked and no copy is named as kept, although the other copy is in Downloads.
    const int project = groupOf("lib.bin");
    EXPECT_TRUE(model.isProjectGroup(project));
    EXPECT_EQ(selected(project), QStringList());
    EXPECT_EQ(model.keptURL(project), std::nullopt);

    // The project group stays untouched by the batch choice; the others keep
    // their kept copy.
    model.selectRecommendedCopies();
    EXPECT_EQ(selected(project), QStringList());
    EXPECT_EQ(selected(groupOf("photo.jpg")), QStringList({"Desktop/photo.jpg"}));

    // Keep the third copy, then the recommended copies: the other two.
    const int tracks = groupOf("track.wav");
    // A copy of the list, so the positions noted here can be compared after the model changes the
    // ticks.
    const QList<LargeFile> copies = model.groups().at(tracks).files;
    ASSERT_EQ(copies.size(), 3);
    model.keepThisLocation(tracks, 2);
    EXPECT_EQ(model.keptURL(tracks), copies.at(2).url);
    model.selectExtraCopies(tracks);
    EXPECT_EQ(selected(tracks).size(), 2);
    EXPECT_FALSE(model.groups().at(tracks).files.at(2).selected);

    // Excluding ".../a/b" leaves ".../a/bc" alone.
    int inB = -1;
    // The copy in a/b is looked up by path, as its place in the group depends on the dates.
    for (int c = 0; c < copies.size(); ++c) {
        if (copies.at(c).url == third)
            inB = c;
    }
    ASSERT_GE(inB, 0);
    model.excludeFolder(tracks, inB);
    for (const LargeFile &file : model.groups().at(tracks).files) {
        if (file.url == third) {
            EXPECT_FALSE(file.selected);
        }
    }
    // A plain prefix test would catch both siblings, since the text of ".../a/bc" begins with
    // ".../a/b"; the marked rows show that one copy was excluded.
    QStringList excludedNow;
    for (int row = 0; row < model.duplicateRows()->rowCount(); ++row) {
        const QModelIndex at = model.duplicateRows()->index(row);
        if (at.data(DuplicateRowList::ExcludedRole).toBool())
            excludedNow << at.data(DuplicateRowList::PathRole).toString().mid(home.path().size() + 1);
    }
    EXPECT_EQ(excludedNow, QStringList({"Documents/a/b/track.wav"}));

    model.deselectAllCopies();
    EXPECT_FALSE(model.anyCopySelected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
    EXPECT_EQ(model.selectedCount(), 0);
}

// The selection count names what the list shown now does not show ticked:
// the files of another category and the copies of duplicate groups, also a
// copy that the file lists show as a large file of its own, unticked.
TEST_F(BigFiles, SelectionHiddenFromTheShownListIsCounted)
{
    BigFilesModel model;
    // holiday (1).mp4 is unticked in this list and ticked in the group below, so the same path has
    // two states at once.
    model.setFiles({file("trip.MOV", 10, 50), file("setup.dmg", 10, 40), file("movie.mkv", 10, 10),
                    file("holiday (1).mp4", 10, 7)});
    DuplicateGroup group;
    group.id = QUuid::createUuid();
    for (const char *name : {"holiday.mp4", "holiday (1).mp4"}) {
        LargeFile copy;
        copy.id = QUuid::createUuid();
        copy.url = home.filePath(QStringLiteral("Downloads/") + QLatin1String(name));
        copy.size = 7;
        group.files << copy;
    }
    group.files[1].selected = true; // as a scan selects it in Downloads
    model.setGroups({group});
    model.setFileSelected(0, true);
    model.setFileSelected(2, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
    ASSERT_EQ(model.selectedCount(), 3);

    const struct
    {
        const char *category;
        int hidden;
    } rows[] = {
        {"installer", 3},  // both videos and the copy
        {"video", 1},      // the copy
        {"all", 1},        // the copy
        {"duplicates", 2}, // both videos
    };
    QSignalSpy changes(&model, &BigFilesModel::selectionChanged);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.category);
        changes.clear();
        model.setCategory(QString::fromLatin1(row.category));
        // Under video the row of holiday (1).mp4 is on screen but unticked, so the ticked copy
        // behind it still counts as hidden.
        EXPECT_EQ(model.hiddenSelectedCount(), row.hidden);
        EXPECT_GE(changes.count(), 1); // the count on screen follows the category
    }
}

TEST_F(BigFiles, HardLinksOfOneFileTakeItsSpaceOnce)
{
    // A film and a second name for it (a hard link), and another film.
    const QString film = write(home, QStringLiteral("Videos/film.mkv"), content(3, 5000));
    const QString link = home.filePath(QStringLiteral("Videos/film-link.mkv"));
    // A second directory entry for the same inode: the data is on disk once and is freed when the
    // last name goes.
    ASSERT_EQ(::link(QFile::encodeName(film).constData(), QFile::encodeName(link).constData()), 0);
    const QString other = write(home, QStringLiteral("Videos/other.mkv"), content(4, 3000));
    // The sizes passed in are made up; the snapshot comes from the real file, so both names of the
    // film are captured from the same inode.
    auto found = [&](const QString &path, qint64 size) {
        BigFile f;
        f.id = QUuid::createUuid();
        f.url = path;
        f.size = size;
        f.lastOpened = clock.now();
        f.snapshot = FileSnapshot::capture(path);
        return f;
    };
    BigFilesModel model;
    model.setFiles({found(film, 50), found(link, 50), found(other, 30)});

    // Both names are listed; the space they take is counted once.
    EXPECT_EQ(fileNames(model, BigFileKind::all), QStringList({"film.mkv", "film-link.mkv", "other.mkv"}));
    // 50 for the film under its two names and 30 for the other, not 130.
    EXPECT_EQ(model.itemBytes(BigFileKind::all), 80);
    EXPECT_EQ(model.itemBytes(BigFileKind::video), 80);

    // Choosing both names frees the film's space once.
    model.setCategory(QStringLiteral("video"));
    model.toggleShownSelection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
    EXPECT_EQ(model.selectedCount(), 3);
    EXPECT_EQ(model.selectedBytes(), 80);
}

TEST_F(BigFiles, ForgetDropsRemovedFilesAndGroupsLeftWithOneCopy)
{
    BigFilesModel model;
    model.setFiles({file("a.zip", 1, 5), file("b.zip", 1, 6)});
    DuplicateGroup group;
    group.id = QUuid::createUuid();
    for (const char *name : {"x", "y", "z"}) {
        LargeFile copy;
        copy.url = home.filePath(QStringLiteral("Downloads/") + QLatin1String(name));
        group.files << copy;
    }
    // Copied from the group and cut by its last entry, so it holds x and y while the group holds
    // x, y and z. Forgetting y leaves x and z in one, and x alone in the other, which is then no
    // duplicate.
    DuplicateGroup pair = group;
    pair.files.removeLast();
    model.setGroups({group, pair});
    model.forget({model.files().at(0).url, home.filePath(QStringLiteral("Downloads/y"))});
    EXPECT_EQ(model.files().size(), 1);
    ASSERT_EQ(model.groups().size(), 1);
    EXPECT_EQ(model.groups().first().files.size(), 2);
}

// What another page removes through the engine (the space map deleting a
// file or a whole folder) leaves the lists: the file, or every file inside
// the folder, and a duplicate group left with one copy; a folder whose name
// only begins like a listed file's folder takes nothing.
TEST_F(BigFiles, ARemovalElsewhereLeavesTheLists)
{
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    // Positions 1, 2 and 0 of the files form the first group, 3 and 4 the second. Removing
    // Documents takes 0, 1 and 4, which leaves one copy in each group and so no group; removing
    // 备份.zip, position 3, dissolves the second group alone and leaves {3}.
    const struct
    {
        const char *removed; // under the row's folder
        QStringList files;   // left in All Large Files
        QList<int> copies;   // copies left in each group
    } rows[] = {
        {"Documents/backup copy.zip", {"old.tar", "backup.zip", "备份.zip", "report.pdf"}, {2, 2}},
        {"Documents", {"backup.zip", "备份.zip"}, {}},
        {"Downloads/备份.zip", {"old.tar", "backup copy.zip", "backup.zip", "report.pdf"}, {3}},
        {"Docs", {"old.tar", "backup copy.zip", "backup.zip", "备份.zip", "report.pdf"}, {3, 2}},
    };
    int n = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.removed);
        // A folder of its own for each row, so what an earlier row moved to the trash does not
        // affect the files of a later one.
        const QString base = QStringLiteral("row%1/").arg(++n);
        const auto listed = [&](const char *relative, qint64 size) {
            BigFile f;
            f.id = QUuid::createUuid();
            // Real files, because the engine really moves them; the sizes are made up and give the
            // order of the list.
            f.url = write(home, base + QString::fromUtf8(relative), content(n, 64));
            f.size = size;
            f.lastOpened = clock.now();
            f.snapshot = FileSnapshot::capture(f.url);
            return f;
        };
        const QList<BigFile> files{listed("Documents/old.tar", 50), listed("Documents/backup copy.zip", 40),
                                   listed("Downloads/backup.zip", 40), listed("Downloads/备份.zip", 30),
                                   listed("Documents/sub/report.pdf", 20)};
        // Puts something into Docs so that the folder exists and can be removed, though no listed
        // file is in it.
        write(home, base + QStringLiteral("Docs/note.txt"), content(n, 8));
        const auto groupOf = [&](QList<int> indexes) {
            DuplicateGroup group;
            group.id = QUuid::createUuid();
            for (int i : indexes) {
                LargeFile copy;
                copy.id = QUuid::createUuid();
                copy.url = files.at(i).url;
                copy.size = files.at(i).size;
                copy.snapshot = files.at(i).snapshot;
                group.files << copy;
            }
            return group;
        };
        BigFilesModel model;
        model.setFiles(files);
        model.setGroups({groupOf({1, 2, 0}), groupOf({3, 4})});

        const QString removed = home.filePath(base + QString::fromUtf8(row.removed));
        ASSERT_EQ(trashThroughTheEngine(removed, QStringLiteral("Space map")).removed, QStringList{removed});

        // Gives the event loop a turn, so that the news of the removal can reach the model before
        // its lists are read.
        QTest::qWait(0);
        EXPECT_EQ(fileNames(model, BigFileKind::all), row.files);
        QList<int> copies;
        for (const DuplicateGroup &group : model.groups())
            copies << int(group.files.size());
        EXPECT_EQ(copies, row.copies);
    }
}

// A file another page removed comes back on the list with that removal's
// undo, from the toast or the journal.
TEST_F(BigFiles, UndoOfARemovalElsewhereListsTheFileAgain)
{
    // The history is attached before anything is removed, since the removal's record is later
    // looked up and restored from it.
    CleanHistory::attachTo(CleanRecords::shared());
    Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), qint64(1));
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    write(home, QStringLiteral("Downloads/old backup.zip"), content(5, 1200000));
    const QString film = write(home, QStringLiteral("Downloads/电影 片段.mkv"), content(6, 1300000));
    BigFilesModel model;
    model.addRoot(home.filePath(QStringLiteral("Downloads")));
    model.startScan();
    waitForScan(model);
    ASSERT_EQ(model.files().size(), 2);

    const RemoveResult result = trashThroughTheEngine(film, QStringLiteral("Space map"));
    ASSERT_TRUE(result.recordID.has_value());
    QTest::qWait(0);
    ASSERT_EQ(fileNames(model, BigFileKind::all), QStringList{QStringLiteral("old backup.zip")});
    // The record may turn up some time after the removal has returned, so the restore is not asked
    // for until it can be found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return CleanHistory::find(*result.recordID).has_value(); }, 30000));

    // Created before the restore, so that the start of the new scan cannot be missed.
    QSignalSpy scanning(&model, &BigFilesModel::scanningChanged);
    auto restore = CleanHistory::restore(*result.recordID);
    ASSERT_TRUE(QTest::qWaitFor([&] { return restore.isFinished(); }, 60000));
    // Waiting for the scan to be over is not enough: that is also true before it has begun, so a
    // signal has to have come as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scanning.isEmpty() && !model.scanning(); }, 60000));
    EXPECT_EQ(fileNames(model, BigFileKind::all), (QStringList{"电影 片段.mkv", "old backup.zip"}));
}

TEST_F(BigFiles, FileGoneSinceTheScanIsDroppedNotReportedAsFailed)
{
    Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), qint64(1));
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    const QString kept = write(home, QStringLiteral("Downloads/old backup.zip"), content(5, 1200000));
    const QString gone = write(home, QStringLiteral("Downloads/电影 片段.mkv"), content(6, 1300000));
    BigFilesModel model;
    model.addRoot(home.filePath(QStringLiteral("Downloads")));
    model.startScan();
    waitForScan(model);
    ASSERT_EQ(model.files().size(), 2);
    model.toggleShownSelection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
    ASSERT_EQ(model.selectedCount(), 2);

    // Moved away in the file manager between the scan and the removal.
    ASSERT_TRUE(QFile::rename(gone, home.filePath(QStringLiteral("elsewhere.mkv"))));
    QSignalSpy feedback(&model, &BigFilesModel::feedback);
    model.deleteSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.removing(); }, 30000));
    ASSERT_EQ(feedback.size(), 1);
    const RemoveResult result = feedback.first().first().value<Feedback>().result;
    // The text after << is built when the check fails and not otherwise, so first() is not called
    // on an empty list.
    EXPECT_TRUE(result.failed.isEmpty()) << result.failed.first().second.toStdString();
    EXPECT_EQ(result.missing, QStringList({gone}));
    // The missing file does not stop the rest: the other one is still removed.
    EXPECT_FALSE(QFileInfo::exists(kept));
    // Neither is offered again.
    EXPECT_TRUE(model.files().isEmpty());
}

// A package is listed whole, by the size the scan measured; deleting it for
// good once something inside changed would take what the user never saw.
TEST_F(BigFiles, APackageChangedSinceTheScanIsNotDeletedForGood)
{
    Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), qint64(1));
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    const QString library = home.filePath(QStringLiteral("Downloads/Trip.photoslibrary"));
    write(home, QStringLiteral("Downloads/Trip.photoslibrary/originals/a/1.jpg"), content(8, 1200000));
    // File times come from the system clock, while the fixture's clock starts at a fixed day. It
    // is set ten seconds behind the real time, so the photo added below carries a later time than
    // the scan does.
    clock.setNow(QDateTime::currentDateTimeUtc().addSecs(-10)); // the scan ran a while ago
    BigFilesModel model;
    model.addRoot(home.filePath(QStringLiteral("Downloads")));
    model.startScan();
    waitForScan(model);
    ASSERT_EQ(fileNames(model, BigFileKind::all), QStringList{QStringLiteral("Trip.photoslibrary")});
    model.toggleShownSelection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
    const QString added =
        write(home, QStringLiteral("Downloads/Trip.photoslibrary/originals/a/2.jpg"), content(9, 1000));

    QSignalSpy feedback(&model, &BigFilesModel::feedback);
    model.deleteSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.removing(); }, 30000));
    ASSERT_EQ(feedback.size(), 1);
    const RemoveResult result = feedback.first().first().value<Feedback>().result;
    EXPECT_TRUE(result.removed.isEmpty());
    // Refused as a whole: the path of the package itself is reported as skipped, and the photo
    // added inside is still there.
    ASSERT_EQ(result.skipped.size(), 1);
    EXPECT_EQ(result.skipped.first().first, library);
    EXPECT_TRUE(QFileInfo::exists(added));
}

// A package deleted for good but for one locked file inside keeps its row,
// by what is left in it; what went is counted as freed.
TEST_F(BigFiles, APackageDeletedInPartShowsWhatIsLeft)
{
    Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), qint64(1));
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    const QString library = home.filePath(QStringLiteral("Downloads/Trip.photoslibrary"));
    write(home, QStringLiteral("Downloads/Trip.photoslibrary/originals/a/1.jpg"), content(8, 1200000));
    const QString locked =
        write(home, QStringLiteral("Downloads/Trip.photoslibrary/originals/b/2.jpg"), content(9, 40000));
    // An immutable file cannot be unlinked, even by its owner, which makes the deletion stop short
    // at one known place. Where the flag cannot be set, the test is skipped.
    if (!setImmutable(locked, true))
        GTEST_SKIP() << "no immutable flag on this file system";
    // Takes the flag off on each way out, failed assertions included. This local goes before the
    // fixture's temporary home, whose cleanup could not delete the file otherwise.
    const ImmutableGuard unlock{locked};
    // With a scan dated before the flag was set, the package could pass for altered and be skipped
    // whole, and nothing would be deleted in part.
    clock.setNow(QDateTime::currentDateTimeUtc().addSecs(5)); // the locked file's change came before the scan
    BigFilesModel model;
    model.addRoot(home.filePath(QStringLiteral("Downloads")));
    model.startScan();
    waitForScan(model);
    ASSERT_EQ(model.files().size(), 1);
    const qint64 whole = model.files().first().size;
    model.toggleShownSelection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));

    QSignalSpy feedback(&model, &BigFilesModel::feedback);
    model.deleteSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.removing(); }, 30000));
    ASSERT_EQ(feedback.size(), 1);
    const RemoveResult result = feedback.first().first().value<Feedback>().result;
    ASSERT_TRUE(QFileInfo::exists(locked));
    // What is left is measured on disk and not taken from the model, so the row and the freed
    // amount are compared with an independent figure.
    const qint64 left = FS::allocatedSize(library).bytes;
    ASSERT_LT(left, whole);
    EXPECT_EQ(result.failed.size(), 1);
    EXPECT_EQ(result.freed, whole - left);
    ASSERT_EQ(model.files().size(), 1);
    EXPECT_EQ(model.files().first().size, left);
}

// A long removal of many selected files says how far it got while the files
// go, in the words of the deletion mode and in both languages: the engine
// counts on its worker, the line moves on the page's thread, and says no
// more once the removal is over.
TEST_F(BigFiles, ARemovalCountsTheFilesAsTheyGo)
{
    const struct
    {
        DeleteMode mode;
        const char *language;
        QStringList shown;
    } cases[] = {
        {DeleteMode::trash,
         "en",
         {"Moving to the Trash… 0 of 4", "Moving to the Trash… 1 of 4", "Moving to the Trash… 2 of 4",
          "Moving to the Trash… 3 of 4", "Moving to the Trash… 4 of 4"}},
        {DeleteMode::permanent,
         "zh",
         {"正在永久删除… 0/4", "正在永久删除… 1/4", "正在永久删除… 2/4", "正在永久删除… 3/4", "正在永久删除… 4/4"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        QObject page;
        QStringList shown;
        // The callback reads the count it belongs to and records a line just while a removal runs,
        // so the empty text after the end is not among them.
        RemovalCount count(&page, [&] {
            if (count.running())
                shown << count.text();
        });
        // Beginning already shows a line, 0 of 4, which is why four files give five lines.
        const DeletionEngine::Progress progress = count.begin(4, c.mode);
        std::thread worker([&progress] {
            for (qsizetype settled = 1; settled <= 4; ++settled)
                progress(settled, 4);
        });
        // The worker is finished before this thread handles an event, so the lines for its four
        // calls may still be queued here; the wait below lets them arrive, in order and with none
        // merged.
        worker.join();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 5; }, 30000)) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown, c.shown);
        count.end();
        EXPECT_TRUE(count.text().isEmpty());
    }

    // The page's own removal starts its count at nought and ends it.
    Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), qint64(1));
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // A different seed for each file, so that they are large files and not duplicates of one
    // another.
    for (int i = 0; i < 4; ++i)
        write(home, QStringLiteral("Downloads/big%1.bin").arg(i), content(20 + i, 1200000));
    BigFilesModel model;
    model.addRoot(home.filePath(QStringLiteral("Downloads")));
    model.startScan();
    waitForScan(model);
    ASSERT_EQ(model.files().size(), 4);
    model.toggleShownSelection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
    QStringList shown;
    QObject::connect(&model, &BigFilesModel::removingChanged, &model, [&] {
        if (model.removing() && !model.removalProgress().isEmpty())
            shown << model.removalProgress();
    });
    model.deleteSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.removing(); }, 30000));
    EXPECT_TRUE(model.files().isEmpty());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("Moving to the Trash… 0 of 4"));
    EXPECT_TRUE(model.removalProgress().isEmpty());
}

TEST_F(BigFiles, UndoOfARemovalListsTheFilesAgain)
{
    CleanHistory::attachTo(CleanRecords::shared());
    Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), qint64(1));
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    const QString movie = write(home, QStringLiteral("Downloads/film.mkv"), content(7, 1200000));
    BigFilesModel model;
    model.addRoot(home.filePath(QStringLiteral("Downloads")));
    model.startScan();
    waitForScan(model);
    ASSERT_EQ(model.files().size(), 1);
    model.toggleShownSelection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectionSettled(); }, 30000));
    QSignalSpy feedback(&model, &BigFilesModel::feedback);
    model.deleteSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.removing(); }, 30000));
    ASSERT_EQ(feedback.size(), 1);
    const RemoveResult result = feedback.first().first().value<Feedback>().result;
    ASSERT_TRUE(result.recordID.has_value());
    ASSERT_TRUE(model.files().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return CleanHistory::find(*result.recordID).has_value(); }, 30000));

    QSignalSpy scanning(&model, &BigFilesModel::scanningChanged);
    auto restore = CleanHistory::restore(*result.recordID);
    ASSERT_TRUE(QTest::qWaitFor([&] { return restore.isFinished(); }, 60000));
    ASSERT_TRUE(QFileInfo::exists(movie));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scanning.isEmpty() && !model.scanning(); }, 60000));
    EXPECT_EQ(fileNames(model, BigFileKind::all), QStringList{QStringLiteral("film.mkv")});

    // An undo of a record some other page wrote leaves this page as it is.
    scanning.clear();
    // A random ID matches no record of this page. Handling the pending events gives a wrongly
    // started scan the chance to show itself before the check.
    emit CleanHistory::shared().trashedItemsRestored(QUuid::createUuid(), true, {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(scanning.isEmpty());
}

TEST_F(BigFiles, ComparingDuplicatesLeavesThemUnusedForAYear)
{
    // Two identical large files, last opened and changed two years ago.
    Defaults::shared().setValue(StorageSettings::bigFilesMinMB.key(), qint64(1));
    const QStringList copies = {write(home, QStringLiteral("Downloads/old backup.zip"), content(7, 1200000)),
                                write(home, QStringLiteral("Downloads/old backup (1).zip"), content(7, 1200000))};
    // Counted back from the fixture's clock, 1 June 2026, so both files date from 1 June 2024,
    // well past the year that makes a file old.
    const qint64 twoYearsAgo = clock.now().addYears(-2).toSecsSinceEpoch();
    for (const QString &path : copies) {
        // utimensat takes the access time first and the modification time second; here both get
        // the same moment.
        const struct timespec times[2] = {{time_t(twoYearsAgo), 0}, {time_t(twoYearsAgo), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    BigFilesModel model;
    model.addRoot(home.filePath(QStringLiteral("Downloads")));
    // The first scan reads both whole to compare them; the second still
    // finds them unused.
    for (int scan = 0; scan < 2; ++scan) {
        SCOPED_TRACE(scan);
        // Reading a file can move its access time forward: with Linux's relatime option that
        // happens when the access time is not later than the modification time, as here. The
        // comparison must not leave that trace, or the second scan would find the files just used.
        model.startScan();
        waitForScan(model);
        EXPECT_EQ(model.groups().size(), 1);
        EXPECT_EQ(model.itemCount(BigFileKind::old), 2);
    }
}

TEST(RecentlyUsed, LatestUseOfEachListedFile)
{
    // The literal starts right after the bracket because an XML declaration has to be the first
    // thing in a document. One bookmark is a local file with four dates, the latest of them on the
    // application; the other is a web address, which must not be counted.
    const QByteArray xbel = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
  <bookmark href="file:///home/u/Movies/a%20b.mov" added="2025-01-01T10:00:00Z" modified="2025-02-01T10:00:00Z" visited="2025-01-15T10:00:00Z">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="mpv" exec="mpv %u" modified="2025-03-01T10:00:00.123456Z" count="2"/>
    </bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href="https://example.org/x" modified="2025-02-01T10:00:00Z"/>
</xbel>)";
    const RecentlyUsed recent = RecentlyUsed::parse(xbel);
    EXPECT_EQ(recent.size(), 1);
    // The %20 in the address has to become a space, and 1 March wins over 1 January, 15 January
    // and 1 February; its fraction of a second must not spoil the parsing.
    const std::optional<QDateTime> used = recent.lastUsed(QStringLiteral("/home/u/Movies/a b.mov"));
    ASSERT_TRUE(used.has_value());
    EXPECT_EQ(used->date(), QDate(2025, 3, 1));
    // Input that is not XML has to yield a usable object that knows no last use for the path.
    EXPECT_FALSE(RecentlyUsed::parse("not xml").lastUsed(QStringLiteral("/x")).has_value());
}
