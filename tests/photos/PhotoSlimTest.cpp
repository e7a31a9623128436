/*
 * Tests how screenshots, recordings, large videos and GIFs are found, selected and removed. The
 * first tests call PhotoSlim directly with file names, sizes and a home folder made for the
 * purpose; the later ones drive PhotoSlimModel through scan, removal and undo. Scans, removals and
 * restores finish in the event loop, so spies are set up before the call that triggers them and
 * the test then waits. Results pass through shared records, the care log and the cleanup history,
 * which is why language and delete mode are set before they matter.
 */
#include "photos/PhotoSlim.h"
#include "foundation/CareLog.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FileItem.h"
#include "foundation/UserTrash.h"
#include "photos/PhotoSlimModel.h"
#include "platform/desktop/ForeignDefaults.h"
#include "support/Await.h"
#include "support/EngineRemoval.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using PhotoSlimKind::Kind;

// Writes at most 64 real bytes and lets resize extend the file, so large sizes cost little. 1000
// gives 64 letters and 936 zero bytes; 10 gives just 10 letters.
QString makeSized(const QString &path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(qMin<qint64>(bytes, 64), 'x'));
    file.resize(bytes);
    return path;
}

// Has to come after the content is written, since writing sets the time to now. setFileTime needs
// the file open.
void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// The screenshot folder another program's settings name.
class FakeScreenshotSetting : public platform::ForeignDefaults
{
public:
    explicit FakeScreenshotSetting(QString location)
        : m_location(std::move(location))
    {
        // The fake serves from its construction until its destruction, so a test only has to keep
        // it in scope.
        install(this);
    }
    // Taken out before the object dies, or lookups would reach a destroyed object.
    ~FakeScreenshotSetting() override { install(nullptr); }
    std::optional<QString> string(const QString &domain, const QString &key) const override
    {
        // Knows this one setting; any other looks as if it had never been set.
        if (domain == QLatin1String("com.apple.screencapture") && key == QLatin1String("location"))
            return m_location;
        return std::nullopt;
    }

private:
    QString m_location;
};

// Sorted, so callers can compare without regard to the scan's order. Capitals sort before small
// letters, which puts "Screenshot" names ahead of "old.gif".
QStringList names(const QList<PhotoSlim::SlimFile> &files)
{
    QStringList out;
    for (const PhotoSlim::SlimFile &file : files)
        out << QFileInfo(file.url).fileName();
    out.sort();
    return out;
}

} // namespace

TEST(PhotoSlim, ClassifiesByNameAndSize)
{
    struct Case
    {
        const char *name;
        qint64 size;
        // No value means the file isn't offered at all.
        std::optional<Kind> kind;
    };
    // Videos count from 200,000,000 bytes on; one byte less isn't listed. The name goes before the
    // size, so a recording of 3 GB stays a recording, and case doesn't matter. A screenshot needs
    // both a fitting name and an image extension, which rules out the PDF, and size alone doesn't
    // bring in huge.png.
    const Case cases[] = {
        {"Screenshot 2024-01-02 at 10.00.00.png", 1000, PhotoSlimKind::screenshots},
        {"photo.png", 1000, std::nullopt},
        {"截屏2024-01-02 10.00.00.heic", 1000, PhotoSlimKind::screenshots},
        {"CleanShot 2024-01-02.jpg", 1000, PhotoSlimKind::screenshots},
        {"Screenshot 2024.pdf", 1000, std::nullopt},
        {"Screen Recording 2024.mov", 5'000'000, PhotoSlimKind::recordings},
        {"holiday.mp4", 200'000'000, PhotoSlimKind::videos},
        {"holiday.mp4", 199'999'999, std::nullopt},
        {"SCREEN RECORDING big.mov", 3'000'000'000, PhotoSlimKind::recordings},
        {"Screencast from 2026-09-01 10-00-00.webm", 3'000'000, PhotoSlimKind::recordings},
        {"Screencast_20260901_100000.mp4", 300'000'000, PhotoSlimKind::recordings},
        {"Screenshot from 2026-09-01 10-00-00.png", 1000, PhotoSlimKind::screenshots},
        {"X.GIF", 10, PhotoSlimKind::gifs},
        {"huge.png", 900'000'000, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PhotoSlim::classify(QString::fromUtf8(c.name), c.size), c.kind) << c.name << " " << c.size;
}

// Depth, bundles, Photos libraries and the 30-day preselection.
TEST(PhotoSlim, WalksTheFolders)
{
    TempHome home;
    // Taken once and used both for the file times and for the scan, so the one-second difference
    // below is exact.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString desktop = home.filePath(QStringLiteral("Desktop"));
    // Five folders below the Desktop are still searched; the sixth, in the next line, is not.
    makeSized(desktop + QStringLiteral("/1/2/3/4/5/Screenshot six.png"), 100);
    makeSized(desktop + QStringLiteral("/1/2/3/4/5/6/Screenshot seven.png"), 100);
    // Packages such as .app and .fcpbundle count as one thing and aren't entered, and neither are
    // hidden folders.
    makeSized(desktop + QStringLiteral("/Tool.app/Contents/Screenshot in app.png"), 100);
    makeSized(desktop + QStringLiteral("/Cut.fcpbundle/Screenshot in cut.png"), 100);
    makeSized(desktop + QStringLiteral("/.hidden/Screenshot hidden.png"), 100);
    makeSized(home.filePath(QStringLiteral("Pictures/Photos Library.photoslibrary/originals/Screenshot lib.png")),
              5000);
    // 2,592,000 seconds are exactly 30 days of 86,400. A file of just that age isn't selected yet,
    // one a second older is.
    setModified(makeSized(desktop + QStringLiteral("/Screenshot month.png"), 300), now.addSecs(-2'592'000));
    setModified(makeSized(desktop + QStringLiteral("/Screenshot older.png"), 200), now.addSecs(-2'592'001));
    // Far older than 30 days, yet it must stay unselected: the preselection is for screenshots.
    setModified(makeSized(desktop + QStringLiteral("/old.gif"), 400), now.addDays(-400));

    const PhotoSlim::ScanResult result = PhotoSlim::scan(PhotoSlim::scanFolders(), now);
    EXPECT_EQ(names(result.files),
              QStringList({QStringLiteral("Screenshot month.png"), QStringLiteral("Screenshot older.png"),
                           QStringLiteral("Screenshot six.png"), QStringLiteral("old.gif")}));
    // Largest first; only the screenshot older than 30 days is selected.
    ASSERT_EQ(result.files.size(), 4);
    // The sizes are 400, 300, 200 and 100, so the GIF leads.
    EXPECT_EQ(QFileInfo(result.files.first().url).fileName(), QStringLiteral("old.gif"));
    for (const PhotoSlim::SlimFile &file : result.files)
        EXPECT_EQ(file.selected, file.url.endsWith(QLatin1String("older.png"))) << file.url.toStdString();
    // A Photos library is reported on its own with its size, and the screenshot inside it isn't
    // among the files.
    ASSERT_EQ(result.libraries.size(), 1);
    EXPECT_TRUE(result.libraries.first().url.endsWith(QLatin1String("Photos Library.photoslibrary")));
    EXPECT_GT(result.libraries.first().size, 0);
}

TEST(PhotoSlim, ScreenshotFolderJoinsWhenOutsideTheFive)
{
    struct Case
    {
        const char *location;
        int folders;
    };
    // "~/Desktop/S" lies inside a folder that is scanned anyway, so there are still five. "~/S" is
    // added as a sixth, at the end and with the tilde replaced by the home folder. "~/Desktop2"
    // adds none.
    const Case cases[] = {{"~/Desktop/S", 5}, {"~/S", 6}, {"~/Desktop2", 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        TempHome home;
        FakeScreenshotSetting setting(QString::fromUtf8(c.location));
        const QStringList folders = PhotoSlim::scanFolders();
        EXPECT_EQ(folders.size(), c.folders);
        if (c.folders == 6) {
            EXPECT_EQ(folders.last(), home.filePath(QStringLiteral("S")));
        }
    }
    // Without the fake setting there are just the standard five.
    TempHome home;
    EXPECT_EQ(PhotoSlim::scanFolders().size(), 5);
}

// The engine removes three of five selected files (two were replaced after
// the scan): those two stay listed and selected, the care count grows by three.
TEST(PhotoSlimModel, KeepsWhatTheEngineLeft)
{
    TempHome home;
    // In this mode removed files end up in the Trash folder, where they are counted below.
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-60);
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        paths << makeSized(home.filePath(QStringLiteral("Desktop/Screenshot %1.png").arg(i)), 1000 * i);
        setModified(paths.last(), old);
    }
    PhotoSlimModel model;
    model.scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scannedOnce() && !model.scanning(); }, 60000));
    ASSERT_EQ(model.selectedFiles().size(), 5);
    EXPECT_EQ(model.kind(), QStringLiteral("screenshots"));
    // The path stays the same but another file is behind it. As both exist at once, the new one
    // can't be given the old one's inode number, which could happen if the old one were deleted
    // first.
    for (int i : {0, 1}) {
        // A new file in its place, made before the old one goes.
        makeSized(paths[i] + QStringLiteral(".new"), 999);
        // std::rename replaces an existing target in one step, where QFile::rename refuses to.
        ASSERT_EQ(std::rename(QFile::encodeName(paths[i] + QStringLiteral(".new")).constData(),
                              QFile::encodeName(paths[i]).constData()),
                  0);
    }
    QSignalSpy cleaned(&model, &PhotoSlimModel::photosCleaned);
    QSignalSpy records(&CleanRecords::shared(), &CleanRecords::recordWritten);
    QSignalSpy finished(&model, &PhotoSlimModel::removalFinished);
    // The page shows the removal running, then done (the engine may finish
    // before the call returns, on a busy machine).
    QList<bool> removingStates;
    QObject::connect(&model, &PhotoSlimModel::removingChanged, &model, [&] { removingStates << model.removing(); });
    model.removeSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
    // Exactly two changes, on and off, with no repeat in between.
    EXPECT_EQ(removingStates, (QList<bool>{true, false}));
    EXPECT_FALSE(model.removing());
    ASSERT_EQ(cleaned.size(), 1);
    // Five were selected and two replaced, which leaves three.
    EXPECT_EQ(cleaned.first().first().toInt(), 3);
    // The care log counts what went, on today's page.
    const QString today = CareLog::dayKey(Clock::shared().now());
    EXPECT_EQ(CareLog::sum(CareLog::load(), CareLog::Counter::photosCleaned, today, today), 3);
    EXPECT_EQ(model.files().size(), 2);
    EXPECT_EQ(model.selectedFiles().size(), 2);
    EXPECT_EQ(model.notice(), QStringLiteral("Moved 3 files; undo from cleanup history"));
    EXPECT_EQ(QDir(UserTrash::folder()).entryList(QDir::Files).size(), 3);
    // One record for the whole removal, not one per file.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().first().value<CleanRecord>().title, QStringLiteral("Photos & Screenshots"));
}

// What another page removes through the engine (the space map deleting a
// screenshot or the folder holding some) leaves the list, and comes back
// with the removal's undo; a folder whose name only begins like theirs takes
// nothing.
TEST(PhotoSlimModel, ARemovalElsewhereLeavesTheList)
{
    // The undo looks its record up in the history, so the history has to be listening before
    // anything is removed.
    CleanHistory::attachTo(CleanRecords::shared());
    const struct
    {
        const char *removed; // under the home
        QStringList left;
    } rows[] = {
        {"Desktop/Screenshot 1.png", {"Screenshot 2.png", "Screenshot 3.png"}},
        {"Desktop/Shots", {"Screenshot 1.png"}},
        {"Desktop/Shots 2", {"Screenshot 1.png", "Screenshot 2.png", "Screenshot 3.png"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.removed);
        TempHome home;
        Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-60);
        for (const char *name : {"Screenshot 1.png", "Shots/Screenshot 2.png", "Shots/Screenshot 3.png"})
            setModified(makeSized(home.filePath(QStringLiteral("Desktop/") + QString::fromUtf8(name)), 2000), old);
        // Makes the folder "Shots 2" exist without a screenshot in it, so the third row removes
        // something real that isn't on the list.
        makeSized(home.filePath(QStringLiteral("Desktop/Shots 2/notes.txt")), 10);
        PhotoSlimModel model;
        model.scan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.scannedOnce() && !model.scanning(); }, 60000));
        ASSERT_EQ(model.files().size(), 3);

        const QString removed = home.filePath(QString::fromUtf8(row.removed));
        const RemoveResult result = trashThroughTheEngine(removed, QStringLiteral("Space map"));
        // Makes sure the removal took place; otherwise an unchanged list would prove nothing in
        // the third row.
        ASSERT_EQ(result.removed, QStringList{removed});
        // Lets the event loop run once, so the model can take in the news of the removal.
        QTest::qWait(0);
        EXPECT_EQ(names(model.files()), row.left);

        // Its undo puts the files back on the list.
        if (row.left.size() == 3)
            continue;
        ASSERT_TRUE(result.recordID.has_value());
        // The record reaches the history some time after the removal returns, so its undo has to
        // wait for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return CleanHistory::find(*result.recordID).has_value(); }, 30000));
        // Set up before the restore, because the model is idle now too. Waiting for "not scanning"
        // alone would end before the new scan had begun.
        QSignalSpy scanning(&model, &PhotoSlimModel::scanningChanged);
        auto restore = CleanHistory::restore(*result.recordID);
        ASSERT_TRUE(QTest::qWaitFor([&] { return restore.isFinished(); }, 60000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scanning.isEmpty() && !model.scanning(); }, 60000));
        EXPECT_EQ(model.files().size(), 3);
    }
}

// What the page says after a removal follows what became of the files, and
// an undo of it lists them again.
TEST(PhotoSlimModel, NoticeAfterARemovalAndItsUndo)
{
    CleanHistory::attachTo(CleanRecords::shared());
    const struct
    {
        const char *mode;
        int files;
        const char *notice;
    } cases[] = {
        {"trash", 1, "Moved 1 file; undo from cleanup history"},
        {"trash", 2, "Moved 2 files; undo from cleanup history"},
        {"permanent", 2, "Deleted 2 files for good"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.files));
        TempHome home;
        Defaults::shared().setValue(QStringLiteral("deleteMode"), QString::fromLatin1(c.mode));
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        for (int i = 1; i <= c.files; ++i) {
            const QString path = makeSized(home.filePath(QStringLiteral("Desktop/Screenshot %1.png").arg(i)), 1000 * i);
            setModified(path, QDateTime::currentDateTimeUtc().addDays(-60));
        }
        PhotoSlimModel model;
        model.scan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.scannedOnce() && !model.scanning(); }, 60000));
        ASSERT_EQ(model.selectedFiles().size(), c.files);
        QSignalSpy records(&CleanRecords::shared(), &CleanRecords::recordWritten);
        QSignalSpy finished(&model, &PhotoSlimModel::removalFinished);
        model.removeSelected();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
        EXPECT_EQ(model.notice(), QString::fromLatin1(c.notice));
        EXPECT_TRUE(model.files().isEmpty());
        // What was deleted for good can't be restored, so the undo part is for the Trash.
        if (QString::fromLatin1(c.mode) != QLatin1String("trash"))
            continue;
        // The record isn't tied to removalFinished and may come later, so it gets a wait of its
        // own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !records.isEmpty(); }, 30000));
        const QUuid id = records.first().first().value<CleanRecord>().id;
        ASSERT_TRUE(QTest::qWaitFor([&] { return CleanHistory::find(id).has_value(); }, 30000));
        QSignalSpy scanning(&model, &PhotoSlimModel::scanningChanged);
        auto restore = CleanHistory::restore(id);
        ASSERT_TRUE(QTest::qWaitFor([&] { return restore.isFinished(); }, 60000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scanning.isEmpty() && !model.scanning(); }, 60000));
        // The restored files are found by a new scan, and the count is back to what it was.
        EXPECT_EQ(model.files().size(), c.files);
    }
}

TEST(PhotoSlimModel, KindFollowsTheFirstKindFound)
{
    PhotoSlimModel model;
    // Makes list entries without files on disk; setResult takes them as a finished scan.
    const auto file = [](const char *name, Kind kind) {
        PhotoSlim::SlimFile f;
        f.url = QStringLiteral("/x/") + QString::fromUtf8(name);
        f.kind = kind;
        f.size = 10;
        return f;
    };
    // There are no screenshots here, so the page moves to the kind it does have.
    model.setResult({{file("a.gif", PhotoSlimKind::gifs)}, {}});
    EXPECT_EQ(model.kind(), QStringLiteral("gifs"));
    // An empty result leaves the page on the kind it was showing.
    model.setResult({});
    EXPECT_EQ(model.kind(), QStringLiteral("gifs"));
    // Nothing selected: no removal at all.
    QSignalSpy removing(&model, &PhotoSlimModel::removingChanged);
    // The signal would be the first sign of a removal, so none having come means nothing was
    // started.
    model.removeSelected();
    EXPECT_TRUE(removing.isEmpty());
}

// The question before a removal speaks of one file as one, in each language.
TEST(PhotoSlimModel, TheRemovalQuestionCountsTheFiles)
{
    struct Row
    {
        const char *language;
        int count;
        bool permanent;
        const char *question;
    };
    // The size text is put in as given; count, delete mode and language decide the rest. In
    // English "It goes" becomes "They go" from two files on.
    const Row rows[] = {
        {"en", 1, false, "1 file, 4 MB. It goes to the Trash and can be undone."},
        {"en", 1, true, "1 file, 4 MB. It'll be permanently deleted."},
        {"en", 2, false, "2 files, 4 MB. They go to the Trash and can be undone."},
        {"zh", 1, true, "1 个文件，共 4 MB。会永久删除。"},
    };
    for (const Row &row : rows) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(row.language));
        EXPECT_EQ(PhotoSlimModel::removalQuestion(row.count, QStringLiteral("4 MB"), row.permanent),
                  QString::fromUtf8(row.question));
    }
    // The last row leaves the language on "zh", which would carry over into tests that run later.
    Defaults::shared().remove(QStringLiteral("language"));
}
