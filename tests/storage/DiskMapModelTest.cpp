#include "storage/DiskMapModel.h"

#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FileItem.h"
#include "foundation/StorageWalk.h"
#include "platform/desktop/FileViewer.h"
#include "storage/DiskMapScanner.h"
#include "storage/DiskMapTiles.h"
#include "support/Await.h"
#include "support/EngineRemoval.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class DiskMapModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        platform::setRevealHandler([this](const QString &path) { revealed << path; });
    }
    void TearDown() override
    {
        // Superseded measurements may still run on the walk's pool; they
        // hold the scanner.
        StorageWalk::pool().waitForDone();
        platform::setRevealHandler({});
        Defaults::useMemoryBackend();
    }

    // Waits until the model shows a measured folder.
    static bool settled(DiskMapModel &model)
    {
        return QTest::qWaitFor([&] { return !model.loading(); }, 10000);
    }
    static QStringList names(const DiskMapModel &model)
    {
        QStringList out;
        for (const DiskNode &node : model.nodes())
            out << QFileInfo(node.url).fileName();
        return out;
    }
    static std::optional<DiskNode> child(const DiskMapModel &model, const QString &name)
    {
        for (const DiskNode &node : model.nodes()) {
            if (QFileInfo(node.url).fileName() == name)
                return node;
        }
        return std::nullopt;
    }

    TempHome home;
    QStringList revealed;
    DiskMapScanner scanner;
};

} // namespace

TEST_F(DiskMapModelTest, AFreshModelShowsTheHomeFolderUnmeasured)
{
    DiskMapModel model(scanner);
    EXPECT_EQ(model.path(), QStringList{home.path()});
    EXPECT_EQ(model.currentURL(), home.path());
    EXPECT_TRUE(model.nodes().isEmpty());
    EXPECT_FALSE(model.loading());
    EXPECT_TRUE(model.coverage().isEmpty());
    EXPECT_FALSE(model.missing());
}

// Drilling in empties the nodes and measures the child; a file is only shown
// in the file manager; going up follows the stack and ignores levels beyond it.
TEST_F(DiskMapModelTest, DrillDownAndUp)
{
    home.makeFile("Projects/app/main.cpp", 40000);
    home.makeFile("Projects/notes.txt", 9000);
    home.makeFile("movie.mov", 120000);
    DiskMapModel model(scanner);
    model.openRoot(home.path());
    ASSERT_TRUE(settled(model));
    ASSERT_TRUE(names(model).contains("Projects"));
    EXPECT_EQ(names(model).first(), "movie.mov"); // largest first

    // A file: nothing changes but the file manager's selection.
    const QStringList before = model.path();
    const QList<DiskNode> nodesBefore = model.nodes();
    model.open(*child(model, "movie.mov"));
    EXPECT_EQ(revealed, QStringList{home.filePath("movie.mov")});
    EXPECT_EQ(model.path(), before);
    EXPECT_EQ(model.nodes(), nodesBefore);
    EXPECT_FALSE(model.loading());

    // A folder: pushed, emptied, measured.
    model.open(*child(model, "Projects"));
    EXPECT_EQ(model.path(), (QStringList{home.path(), home.filePath("Projects")}));
    EXPECT_TRUE(model.nodes().isEmpty());
    EXPECT_TRUE(model.loading());
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(names(model), (QStringList{"app", "notes.txt"}));
    model.openURL(home.filePath("Projects/app"));
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.path().size(), 3);

    struct Step
    {
        int level;
        int depthAfter;
        bool rescans;
    };
    const QList<Step> steps{
        {3, 3, false},                               // beyond the stack: nothing
        {7, 3, false}, {-1, 3, false}, {2, 3, true}, // the last index: the same folder again, from the cache
        {1, 2, true},  {0, 1, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.level);
        QSignalSpy loading(&model, &DiskMapModel::loadingChanged);
        const QUuid generation = model.generation();
        model.goUp(s.level);
        EXPECT_EQ(model.path().size(), s.depthAfter);
        EXPECT_EQ(model.generation() != generation, s.rescans);
        ASSERT_TRUE(settled(model));
        if (!s.rescans) {
            EXPECT_TRUE(loading.isEmpty());
        }
    }
    EXPECT_TRUE(scanner.isCached(home.filePath("Projects/app")));
    EXPECT_TRUE(names(model).contains("Projects"));

    // The back button's level: one up, never below the root.
    model.goBack();
    EXPECT_EQ(model.path().size(), 1);
}

// A refresh keeps the tiles until its result lands; a new root starts empty,
// also when it is the same root.
TEST_F(DiskMapModelTest, RefreshKeepsNodesNewRootClearsThem)
{
    home.makeFile("a.bin", 5000);
    DiskMapModel model(scanner);
    model.scan(false);
    ASSERT_TRUE(settled(model));
    const QList<DiskNode> first = model.nodes();
    ASSERT_FALSE(first.isEmpty());

    model.scan(true);
    EXPECT_TRUE(model.loading());
    EXPECT_EQ(model.nodes(), first);
    ASSERT_TRUE(settled(model));

    model.openRoot(home.path());
    EXPECT_TRUE(model.nodes().isEmpty());
    EXPECT_TRUE(model.loading());
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.nodes(), first);
}

// Of two scans started one after the other only the second applies, even when
// the first one's measurement comes back last.
TEST_F(DiskMapModelTest, OnlyTheNewestScanApplies)
{
    home.makeFile("slow/one.bin", 3000);
    home.makeFile("quick/two.bin", 3000);
    const QString slow = home.filePath("slow");
    QSemaphore gate;
    std::atomic<bool> slowStarted = false;
    DiskMapScanner held([&](const QStringList &paths, int width) {
        if (!paths.isEmpty() && paths.first().startsWith(slow + u'/')) {
            slowStarted = true;
            gate.acquire();
        }
        return FS::measureAll(paths, width);
    });
    DiskMapModel model(held);
    model.openRoot(slow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slowStarted.load(); }, 30000));
    model.openRoot(home.filePath("quick"));
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(names(model), QStringList{"two.bin"});

    // The slow measurement ends now, after the quick one landed, and its
    // result comes back to the main thread: it must change nothing.
    gate.release();
    StorageWalk::pool().waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(names(model), QStringList{"two.bin"});
    EXPECT_EQ(model.path(), QStringList{home.filePath("quick")});
    EXPECT_FALSE(held.isCached(slow));
    EXPECT_FALSE(model.loading());
}

TEST_F(DiskMapModelTest, AVanishedFolderIsMissing)
{
    home.makeFile("gone/x", 10);
    DiskMapModel model(scanner);
    model.openRoot(home.filePath("gone"));
    ASSERT_TRUE(settled(model));
    ASSERT_FALSE(model.nodes().isEmpty());
    QDir(home.filePath("gone")).removeRecursively();
    model.scan(true);
    ASSERT_TRUE(settled(model));
    EXPECT_TRUE(model.missing());
    EXPECT_TRUE(model.nodes().isEmpty());
}

// A delete goes through the deletion engine to the Trash, is reported, and
// every level up to "/" is measured afresh afterwards.
// Changed in the file manager while the map shows a folder inside: a rescan
// there (or finding the folder gone) leaves no old figure in the folders
// above it when the map goes up.
TEST_F(DiskMapModelTest, GoingUpAfterARescanShowsTheChangeAbove)
{
    struct Row
    {
        const char *name;
        const char *removed; // under Documents
    };
    const QList<Row> rows = {
        {"a file of the folder shown", "tree 3/note 1.txt"},
        {"the folder shown", "tree 3"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        home.makeFile("Documents/tree 3/note 1.txt", 50000);
        home.makeFile("Documents/tree 3/note 2.txt", 20000);
        home.makeFile("Documents/report 报告.pdf", 30000);
        DiskMapScanner fresh;
        DiskMapModel model(fresh);
        model.openRoot(home.path());
        ASSERT_TRUE(settled(model));
        model.openURL(home.filePath("Documents"));
        ASSERT_TRUE(settled(model));
        const qint64 tree = child(model, "tree 3")->size;
        model.openURL(home.filePath("Documents/tree 3"));
        ASSERT_TRUE(settled(model));

        const QString removed = home.filePath(QStringLiteral("Documents/") + QString::fromUtf8(row.removed));
        ASSERT_TRUE(QFileInfo(removed).isDir() ? QDir(removed).removeRecursively() : QFile::remove(removed));
        model.scan(true);
        ASSERT_TRUE(settled(model));
        model.goUp(1);
        ASSERT_TRUE(settled(model));
        const std::optional<DiskNode> after = child(model, "tree 3");
        EXPECT_TRUE(!after || after->size < tree);
        EXPECT_EQ(after.has_value(), !QString::fromUtf8(row.removed).endsWith(QStringLiteral("tree 3")));
        QDir(home.filePath("Documents")).removeRecursively();
        StorageWalk::pool().waitForDone();
    }
}

TEST_F(DiskMapModelTest, DeleteTrashesReportsAndRemeasuresEveryLevel)
{
    home.makeFile("Work/Old/big.iso", 200000);
    home.makeFile("Work/keep.txt", 4000);
    DiskMapModel model(scanner);
    model.openRoot(home.path());
    ASSERT_TRUE(settled(model));
    const qint64 workBefore = child(model, "Work")->size;
    model.openURL(home.filePath("Work"));
    ASSERT_TRUE(settled(model));
    ASSERT_EQ(names(model), (QStringList{"Old", "keep.txt"}));
    ASSERT_TRUE(scanner.isCached(home.path()));

    FeedbackSpy reported(&model, Feedback::Kind::cleanup);
    // Whether a measure began after the removal; it may begin and even end
    // before the removal's future is seen to finish, or only after.
    bool remeasureBegan = false;
    QObject::connect(&model, &DiskMapModel::loadingChanged, &model, [&] { remeasureBegan |= model.loading(); });
    awaitFinished(model.remove(*child(model, "Old")));
    ASSERT_EQ(reported.size(), 1);
    const auto result = reported.first().at(0).value<RemoveResult>();
    EXPECT_EQ(reported.first().at(1).toString(), "Deleted");
    EXPECT_EQ(result.removed.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(home.filePath("Work/Old")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(".Trash/Old/big.iso")));
    // Every level above the item lost its cached figures.
    EXPECT_FALSE(scanner.isCached(home.path()));
    EXPECT_FALSE(scanner.isCached("/"));

    // The folder shown is measured again without it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return remeasureBegan && !model.loading(); }, 30000));
    EXPECT_EQ(names(model), QStringList{"keep.txt"});
    // Up at the home (from the cache, were it still there): "Work" is measured
    // afresh, and what left it now sits in the Trash.
    model.goUp(0);
    ASSERT_TRUE(settled(model));
    EXPECT_LT(child(model, "Work")->size, workBefore);
    EXPECT_GE(child(model, ".Trash")->size, 200000);
}

// Deleting for good takes a folder only as the map measured it: one that
// gained a file since is left with everything in it.
TEST_F(DiskMapModelTest, AFolderThatChangedSinceItWasMeasuredIsNotDeletedForGood)
{
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    ManualClock clock(QDateTime::currentDateTimeUtc().addSecs(-10)); // the map was measured a while ago
    Clock::install(&clock);
    home.makeFile("Work/Old/big.iso", 200000);
    DiskMapModel model(scanner);
    model.openRoot(home.filePath("Work"));
    ASSERT_TRUE(settled(model));
    Clock::install(nullptr);
    const QString added = home.makeFile("Work/Old/written-since.txt", 10);

    FeedbackSpy reported(&model, Feedback::Kind::cleanup);
    awaitFinished(model.remove(*child(model, "Old")));
    ASSERT_EQ(reported.size(), 1);
    const auto result = reported.first().at(0).value<RemoveResult>();
    EXPECT_TRUE(result.removed.isEmpty());
    ASSERT_EQ(result.skipped.size(), 1);
    EXPECT_EQ(result.skipped.first().second, "Folder contents changed after scanning — rescan first");
    EXPECT_TRUE(QFileInfo::exists(added));
    EXPECT_TRUE(QFileInfo::exists(home.filePath("Work/Old/big.iso")));
}

// A removal made on another page (the large files, a clean-up) shows on the
// map: the folder shown is measured again and the folders above it, cached
// before, are measured afresh when the map goes up to them.
TEST_F(DiskMapModelTest, ARemovalElsewhereRemeasuresTheFoldersItTouched)
{
    home.makeFile("Documents/项目/big archive.tar", 300000);
    home.makeFile("Documents/report 报告.pdf", 20000);
    home.makeFile("Music/song.mp3", 15000);
    DiskMapModel model(scanner);
    model.openRoot(home.path());
    ASSERT_TRUE(settled(model));
    const qint64 documentsBefore = child(model, "Documents")->size;
    model.openURL(home.filePath("Documents"));
    ASSERT_TRUE(settled(model));
    ASSERT_EQ(names(model), (QStringList{"项目", "report 报告.pdf"}));

    // Another page moves the report to the Trash through the engine.
    CleanHistory::attachTo(CleanRecords::shared());
    const QString report = home.filePath("Documents/report 报告.pdf");
    const RemoveResult result = trashThroughTheEngine(report, QStringLiteral("Remove large & duplicate files"));
    ASSERT_EQ(result.removed, QStringList{report});

    ASSERT_TRUE(QTest::qWaitFor([&] { return !child(model, "report 报告.pdf") && !model.loading(); }, 30000));
    EXPECT_EQ(names(model), QStringList{"项目"});
    model.goUp(0);
    ASSERT_TRUE(settled(model));
    EXPECT_LT(child(model, "Documents")->size, documentsBefore);

    // The journal's undo puts it back: the folder is measured again.
    ASSERT_TRUE(result.recordID.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return CleanHistory::find(*result.recordID).has_value(); }, 30000));
    EXPECT_EQ(awaitResult(CleanHistory::restore(*result.recordID)).restored, 1);
    ASSERT_TRUE(QFileInfo::exists(report));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !model.loading() && child(model, "Documents")->size == documentsBefore; }, 30000));
}

// A film with a second name (a hard link) beside it: both names are shown,
// and the level's total counts the film once, as the folder's figure one
// level up does.
TEST_F(DiskMapModelTest, LevelTotalCountsAHardLinkedFileOnce)
{
    const QString film = home.makeFile("Videos/电影 片段.mkv", 120000);
    home.makeFile("Videos/clip.mov", 30000);
    const QString link = home.filePath("Videos/电影 片段 link.mkv");
    ASSERT_EQ(::link(QFile::encodeName(film).constData(), QFile::encodeName(link).constData()), 0);
    DiskMapModel model(scanner);
    model.openRoot(home.path());
    ASSERT_TRUE(settled(model));
    const qint64 videos = child(model, "Videos")->size;
    model.openURL(home.filePath("Videos"));
    ASSERT_TRUE(settled(model));
    ASSERT_EQ(model.nodes().size(), 3);
    EXPECT_EQ(model.levelTotal(), videos);
    EXPECT_EQ(model.levelTotal(), child(model, "电影 片段.mkv")->size + child(model, "clip.mov")->size);
}

TEST_F(DiskMapModelTest, Texts)
{
    struct Case
    {
        const char *lang;
        QString url;
        QString crumb;
        QString display;
    };
    const QList<Case> cases{
        {"en", "/", "Macintosh HD", "Startup Disk"},       {"zh", "/", "Macintosh HD", "启动磁盘"},
        {"en", home.path(), "Home Folder", "Home Folder"}, {"zh", home.path() + "/", "个人文件夹", "个人文件夹"},
        {"en", home.filePath("Music"), "Music", "Music"},
    };
    for (const Case &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.lang));
        EXPECT_EQ(DiskMapModel::crumbName(c.url), c.crumb) << c.lang << " " << c.url.toStdString();
        EXPECT_EQ(DiskMapModel::displayName(c.url), c.display) << c.lang << " " << c.url.toStdString();
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_EQ(DiskMapModel::deleteTitle(home.filePath("Movies")), "Delete Movies");

    struct Summary
    {
        const char *lang;
        int unchecked;
        bool cancelled;
        QString text;
    };
    const QList<Summary> summaries{
        {"en", 3, false, "Partial scan · 3 locations couldn't be checked"},
        {"en", 1, false, "Partial scan · 1 location couldn't be checked"},
        {"en", 3, true, "Scan cancelled — partial results"},
        {"zh", 2, false, "部分完成 · 2 个位置无法检查"},
        {"zh", 0, true, "扫描已取消，结果不完整"},
    };
    for (const Summary &s : summaries) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(s.lang));
        ScanCoverage coverage;
        for (int i = 0; i < s.unchecked; ++i)
            coverage.markUnreadable(QStringLiteral("/x/%1").arg(i));
        coverage.cancelled = s.cancelled;
        EXPECT_EQ(coverage.summary(), s.text);
    }
}

// A name with a line break is shown on one line wherever the map names it:
// the side list, the tiles, the crumb and the title of its removal.
TEST_F(DiskMapModelTest, ANameWithABreakIsShownOnOneLine)
{
    home.makeFile(QStringLiteral("odd/two\nlines.bin"), 20000);
    home.makeFile(QStringLiteral("odd/cr\r\nlf/blob"), 10000);
    DiskMapModel model(scanner);
    DiskMapTiles tiles;
    tiles.setMap(&model);
    tiles.setAreaWidth(600);
    tiles.setAreaHeight(400);
    model.openRoot(home.filePath("odd"));
    ASSERT_TRUE(settled(model));
    const QStringList expected{QStringLiteral("two\u23CElines.bin"), QStringLiteral("cr\u23CElf")};
    QStringList listed;
    for (const QVariant &node : model.nodeMaps())
        listed << node.toMap().value(QStringLiteral("name")).toString();
    EXPECT_EQ(listed, expected);
    QStringList tiled;
    for (int i = 0; i < tiles.rowCount(); ++i)
        tiled << tiles.index(i).data(DiskMapTiles::NameRole).toString();
    EXPECT_EQ(tiled, expected);
    EXPECT_EQ(DiskMapModel::crumbName(home.filePath("odd/cr\r\nlf")), QStringLiteral("cr\u23CElf"));
    EXPECT_EQ(DiskMapModel::deleteTitle(home.filePath("odd/two\nlines.bin")),
              QStringLiteral("Delete two\u23CElines.bin"));
}

// The tile model follows the nodes and the area, as a well-behaved list model.
TEST_F(DiskMapModelTest, TilesFollowNodesAndArea)
{
    for (int i = 0; i < 30; ++i)
        home.makeFile(QStringLiteral("many/f%1.bin").arg(i, 2, 10, QLatin1Char('0')), 8192);
    DiskMapModel model(scanner);
    DiskMapTiles tiles;
    QAbstractItemModelTester tester(&tiles, QAbstractItemModelTester::FailureReportingMode::Warning);
    tiles.setMap(&model);
    tiles.setAreaWidth(600);
    tiles.setAreaHeight(400);
    model.openRoot(home.filePath("many"));
    ASSERT_TRUE(settled(model));
    ASSERT_EQ(tiles.rowCount(), 25);
    EXPECT_EQ(tiles.smallerCount(), 6);
    const QModelIndex last = tiles.index(24);
    EXPECT_TRUE(last.data(DiskMapTiles::IsOtherRole).toBool());
    EXPECT_EQ(last.data(DiskMapTiles::UrlRole).toString(), home.filePath("many/.quillor-map-other-items"));
    double covered = 0;
    for (int i = 0; i < tiles.rowCount(); ++i) {
        const QModelIndex index = tiles.index(i);
        EXPECT_EQ(index.data(DiskMapTiles::ColorIndexRole).toInt(), i % 8);
        covered += (index.data(DiskMapTiles::TileWidthRole).toDouble() + 4)
                   * (index.data(DiskMapTiles::TileHeightRole).toDouble() + 4);
    }
    EXPECT_NEAR(covered, 600.0 * 400.0, 1.0);

    tiles.setAreaWidth(0);
    EXPECT_EQ(tiles.rowCount(), 0);
    EXPECT_EQ(DiskMapTiles::tileRect(QRectF(10, 10, 3, 50)), QRectF(12, 12, 0, 46));
}
