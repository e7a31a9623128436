/*
 * Drives the junk model's clean-ups over real files in a temporary home. A test gives the model
 * categories, either directly or through a replaced scan function, starts runCleanup or
 * quickClean, and waits for the future while the event loop runs. It then compares the sides of
 * the outcome: the files on disk and in the Trash, the model's own figures and feedback, and the
 * record in CleanHistory. History and settings are shared by the whole process, so the fixture
 * empties them around each test.
 */
#include "JunkModelTestAccess.h"
#include "cleaning/CleaningSettings.h"
#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "support/FakeSystemStatus.h"
#include "support/FeedbackSpy.h"
#include "support/Immutable.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

namespace {

class JunkCleanupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        // Clears both the stored history and the copy held in memory before attaching, so that a
        // count of records begins at zero.
        CleanHistory::removeStored();
        CleanHistory::resetMemo();
        CleanHistory::attachTo(CleanRecords::shared());
    }
    void TearDown() override
    {
        // Detached first, so that no late record lands in the history that is removed below.
        CleanHistory::detachFrom(CleanRecords::shared());
        Defaults::shared().remove(QStringLiteral("language"));
        Defaults::shared().remove(QStringLiteral("deleteMode"));
        Defaults::shared().remove(QStringLiteral("lastJunkScan"));
        CleanHistory::removeStored();
        CleanHistory::resetMemo();
    }

    // Makes the files for real and selects them. The snapshot has to be taken after the file
    // exists, because a clean-up refuses an item whose identity no longer matches. The size is
    // simply stated as 1000 bytes and not measured, which gives the tests round sums.
    JunkCategory category(const QString &id, const QStringList &files, bool alwaysPermanent = false)
    {
        JunkCategory c;
        c.id = id;
        c.title = id;
        c.alwaysPermanent = alwaysPermanent;
        for (const QString &file : files) {
            FileItem item;
            item.url = home.makeFile(file, 1000);
            item.snapshot = FileSnapshot::capture(item.url);
            item.size = 1000;
            item.selected = true;
            c.items << item;
        }
        return c;
    }

    template<typename T>
    static void wait(const QFuture<T> &future)
    {
        // Runs the event loop while waiting, so work posted back to this thread can finish. On a
        // timeout the ASSERT leaves only this function; the failure is recorded and the calling
        // test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
    }

    QStringList trashNames() const { return QDir(home.filePath(QStringLiteral(".Trash"))).entryList(QDir::Files); }

    // Comes first so that it is built before the model and outlives it; the spies below need the
    // model to exist already.
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    JunkModel junkModel;
    // What the junk page tells the window after a clean-up.
    FeedbackSpy cleanups{&junkModel, Feedback::Kind::cleanup};
    FeedbackSpy toasts{&junkModel, Feedback::Kind::toast};
};

} // namespace

TEST_F(JunkCleanupTest, APlanRunsOnceAndWritesOneRecord)
{
    JunkModel *junk = &junkModel;
    JunkModelTestAccess::setCategories(
        *junk, {category(QStringLiteral("userCache"), {"Library/Caches/a/1.bin", "Library/Caches/a/2.bin"}),
                category(QStringLiteral("logs"), {"Library/Logs/x.log"}, true)});
    // The mode asked for is the Trash, but a category that is always permanent overrides it for
    // its own batch.
    const JunkDeletionPlan plan = JunkDeletionPlan::fromCategories(junk->categories(), DeleteMode::trash);
    ASSERT_EQ(plan.batches.size(), 2);
    EXPECT_EQ(plan.batches.at(1).mode, DeleteMode::permanent);

    wait(junk->runCleanup(plan, false, false));
    EXPECT_FALSE(junk->cleaning());
    EXPECT_EQ(trashNames(), QStringList({"1.bin", "2.bin"}));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("Library/Logs/x.log"))));
    const QList<CleanRecord> history = CleanHistory::load();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().title, QStringLiteral("Clean system junk"));
    EXPECT_EQ(history.first().count, 3);
    EXPECT_EQ(junk->lastRecordID(), history.first().id);
    // Two files of 1000 bytes went to the Trash and one was deleted for good; the freed figure
    // counts all three.
    EXPECT_EQ(junk->lastTrashed(), 2000);
    EXPECT_EQ(junk->lastFreed(), 3000);
    for (const JunkCategory &c : junk->categories())
        EXPECT_TRUE(c.items.isEmpty()) << c.id.toStdString();
    // Reported as one clean-up, not as a toast: the run's result with its
    // record, of which only 2 KB went to the Trash.
    ASSERT_EQ(cleanups.size(), 1);
    const RemoveResult reported = cleanups.first().first().value<RemoveResult>();
    EXPECT_EQ(reported.recordID, history.first().id);
    EXPECT_EQ(reported.trashedBytes, 2000);
    EXPECT_TRUE(toasts.isEmpty());

    // The same plan again does nothing.
    JunkModelTestAccess::setCategories(*junk, {category(QStringLiteral("userCache"), {"Library/Caches/a/1.bin"})});
    // A file lies at the planned path again, so its survival shows that the plan was refused for
    // having run already, not for lack of work.
    wait(junk->runCleanup(plan, false, false));
    EXPECT_EQ(CleanHistory::load().size(), 1);
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Library/Caches/a/1.bin"))));
}

// A plan of one batch (the usual clean of one category): the share shown in
// the notch, the Home orb and the page moves as the items go, not only when
// the batch ends, so a long clean does not sit at 0 % until it is over.
TEST_F(JunkCleanupTest, ProgressMovesItemByItemWithinABatch)
{
    JunkModel *junk = &junkModel;
    JunkModelTestAccess::setCategories(
        *junk, {category(QStringLiteral("userCache"), {"Library/Caches/p/1.bin", "Library/Caches/p/2.bin",
                                                       "Library/Caches/p/3.bin", "Library/Caches/p/4.bin"})});
    const JunkDeletionPlan plan = JunkDeletionPlan::fromCategories(junk->categories(), DeleteMode::trash);
    ASSERT_EQ(plan.batches.size(), 1);
    QList<double> shown;
    // Notes each new share once, and only while cleaning, so a change of the figure outside the
    // run is not recorded.
    QObject::connect(junk, &JunkModel::progressChanged, junk, [&] {
        if (junk->cleaning() && (shown.isEmpty() || shown.last() != junk->progress()))
            shown.append(junk->progress());
    });

    wait(junk->runCleanup(plan, false, false));
    EXPECT_EQ(trashNames().size(), 4);
    // One of four items is a step of 0.25; quarters are exact as doubles, so comparing for
    // equality holds.
    EXPECT_EQ(shown, (QList<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
}

TEST_F(JunkCleanupTest, FailuresStayOnThePageWithTheirReason)
{
    JunkModel *junk = &junkModel;
    JunkCategory caches = category(QStringLiteral("userCache"), {"Library/Caches/b/ok.bin"});
    FileItem gone;
    gone.url = home.filePath(QStringLiteral("Library/Caches/b/changed.bin"));
    gone.selected = true;
    home.makeFile(QStringLiteral("Library/Caches/b/changed.bin"), 10);
    gone.snapshot = FileSnapshot{}; // an identity that no longer matches
    caches.items << gone;
    JunkModelTestAccess::setCategories(*junk, {caches});

    // Without a plan the model builds one from what is selected.
    wait(junk->runCleanup(std::nullopt, true, false));
    ASSERT_EQ(junk->cleanupFailures().size(), 1);
    EXPECT_EQ(junk->cleanupFailures().first().url, gone.url);
    // ok.bin has left the list; the failed item stays and carries its reason as a note.
    ASSERT_EQ(junk->categories().first().items.size(), 1);
    EXPECT_TRUE(junk->categories().first().items.first().note.has_value());
    EXPECT_FALSE(junk->scanning()) << "a run with failures does not rescan";
}

TEST_F(JunkCleanupTest, AFolderDeletedInPartShowsWhatIsLeftAndCountsWhatWent)
{
    // A log folder deleted for good, but for one locked file in it.
    const QString folder = home.makeDir(QStringLiteral("Library/Logs/app"));
    home.makeFile(QStringLiteral("Library/Logs/app/old.log"), 200 * 1024);
    const QString locked = home.makeFile(QStringLiteral("Library/Logs/app/locked.log"), 20 * 1024);
    if (!setImmutable(locked, true))
        GTEST_SKIP() << "no immutable flag on this file system";
    // Local to the test, so it is gone before the fixture's home is removed, also when an ASSERT
    // ends the test early.
    const ImmutableGuard unlock{locked};
    const qint64 whole = FS::allocatedSize(folder).bytes;
    JunkCategory logs;
    logs.id = logs.title = QStringLiteral("logs");
    logs.alwaysPermanent = true;
    FileItem item;
    item.url = folder;
    item.snapshot = FileSnapshot::capture(folder);
    item.size = whole;
    item.selected = true;
    logs.items << item;
    JunkModelTestAccess::setCategories(junkModel, {logs});

    wait(junkModel.runCleanup(std::nullopt, true, false));
    const qint64 left = FS::allocatedSize(folder).bytes;
    // Proves that a part was deleted; otherwise the figures below would also agree for a run that
    // did nothing.
    ASSERT_LT(left, whole);
    ASSERT_EQ(junkModel.cleanupFailures().size(), 1);
    ASSERT_EQ(junkModel.categories().first().items.size(), 1);
    EXPECT_EQ(junkModel.categories().first().items.first().size, left);
    EXPECT_EQ(junkModel.totalFoundBytes(), left);
    // Counting the two files alone: 225280 bytes before and 20480 left make 204800 freed. The
    // whole size would claim too much, for the locked file is still there.
    EXPECT_EQ(junkModel.lastFreedVariant().toLongLong(), whole - left);
}

TEST_F(JunkCleanupTest, QuickCleanOnlyMovesSafeCachesToTheTrash)
{
    // The user's setting asks for permanent deletion; a quick clean has to use the Trash all the
    // same.
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    JunkModel *junk = &junkModel;
    const QList<JunkCategory> scanned = {
        category(QStringLiteral("userCache"), {"Library/Caches/c/cache.bin"}),
        category(QStringLiteral("logs"), {"Library/Logs/keep.log"}),
        category(QStringLiteral("aiCache"), {"Library/Caches/ai/model.bin"}, true),
    };
    junk->setCategoryScan([scanned] { return scanned; });
    ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 41), Qt::UTC));
    Clock::install(&clock);

    wait(junk->quickClean());
    // The clock is a local of this test, so it is taken out again before it goes away.
    Clock::install(nullptr);
    EXPECT_FALSE(junk->quickCleaning());
    EXPECT_FALSE(junk->scanning());
    EXPECT_EQ(CleaningSettings::lastJunkScan.stored(), clock.now()) << "the page names the time of its list";
    EXPECT_EQ(trashNames(), QStringList({"cache.bin"}));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Library/Logs/keep.log"))));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Library/Caches/ai/model.bin"))));

    // Nothing starts while a scan runs.
    JunkModelTestAccess::setScanning(*junk, true);
    // Taken just before the second call, so that a record added by it would show.
    const int records = int(CleanHistory::load().size());
    wait(junk->quickClean());
    EXPECT_EQ(CleanHistory::load().size(), records);
    JunkModelTestAccess::setScanning(*junk, false);
}

// After a quick clean the page scans again, as after any clean-up: what went
// to the Trash is then listed in it (and counted on Home), and Home keeps
// what the run freed.
TEST_F(JunkCleanupTest, QuickCleanScansAgainSoTheTrashListsWhatWentThere)
{
    const JunkCategory caches = category(QStringLiteral("userCache"), {"Library/Caches/c/cache.bin"});
    const QString trashed = home.filePath(QStringLiteral(".Trash/cache.bin"));
    // Atomic because the scan function may be called from another thread.
    std::atomic<int> scans = 0;
    // The first call answers with the cache to clean, later ones with the Trash holding it, as a
    // real scan would see them.
    junkModel.setCategoryScan([&scans, caches, trashed] {
        if (++scans == 1)
            return QList<JunkCategory>{caches};
        JunkCategory trash;
        trash.id = QStringLiteral("trash");
        trash.review = true;
        FileItem item;
        item.url = trashed;
        item.size = 1000;
        trash.items = {item};
        return QList<JunkCategory>{trash};
    });

    wait(junkModel.quickClean());
    EXPECT_EQ(trashNames(), QStringList({"cache.bin"}));
    // One scan to find the caches and one after the clean-up.
    EXPECT_EQ(scans, 2);
    ASSERT_EQ(junkModel.categories().size(), 1);
    EXPECT_EQ(junkModel.categories().first().id, QStringLiteral("trash"));
    EXPECT_TRUE(junkModel.lastFreed().has_value());
    EXPECT_FALSE(junkModel.quickCleaning());
    EXPECT_FALSE(junkModel.scanning());
}

// A quick clean that finds nothing safe to clean still answers: the window
// hears of a clean-up that removed nothing (its "Nothing cleaned" message,
// shown as a toast too), and nothing is removed.
TEST_F(JunkCleanupTest, QuickCleanWithNothingToCleanSaysSo)
{
    const JunkCategory logs = category(QStringLiteral("logs"), {"Library/Logs/keep.log"});
    junkModel.setCategoryScan([logs] { return QList<JunkCategory>{logs}; });
    QList<Feedback> heard;
    // Declared after heard and so destroyed first, which ends the connection before the list it
    // writes to is gone.
    QObject context;
    QObject::connect(&junkModel, &JunkModel::feedback, &context, [&heard](const Feedback &f) { heard << f; });

    wait(junkModel.quickClean());
    EXPECT_FALSE(junkModel.quickCleaning());
    EXPECT_TRUE(QFile::exists(logs.items.first().url));
    EXPECT_TRUE(trashNames().isEmpty());
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first().kind, Feedback::Kind::cleanup);
    EXPECT_TRUE(heard.first().result.removed.isEmpty());
    // One message serves both places, so the toast is a flag on it and not a second feedback.
    EXPECT_TRUE(heard.first().alsoToast);
    EXPECT_TRUE(CleanHistory::load().isEmpty()) << "no record of a run that did not happen";
}
