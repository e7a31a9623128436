/*
 * Drives the similar photos model from search to removal and undo, with a fake printer that
 * supplies the distances and picture sizes. Found builds a temporary home with three photos and
 * finishes one search, so most tests start from the single group a,b,c. Removals run through the
 * deletion engine and are reported by signals, and their records reach the history later. For this
 * reason the tests create their spies before they act, then run the event loop until the expected
 * state appears. Settings, records and history are shared by the whole process, so a test sets the
 * language itself where it compares text.
 */
#include "photos/SimilarModel.h"
#include "FakePrinter.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FileItem.h"
#include "foundation/UserTrash.h"
#include "support/Await.h"
#include "support/EngineRemoval.h"
#include "support/FeedbackSpy.h"
#include "support/FirstFileHold.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders and writes 30000 bytes of one character, replacing any content
// already there. The fixed size is what the byte counts in the tests rest on. A failed ASSERT
// leaves only this helper, not the calling test.
void write(const QString &path, char fill)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(30000, fill));
}

// Three look-alike photos a, b, c in Pictures, found by a search with a
// printer that puts b and c next to a; a is the largest picture.
struct Found
{
    // Declared before the model so that it is set up first and destroyed last: the model takes its
    // starting folders from this home.
    TempHome home;
    SimilarModel model;
    // Shared with the model, so a test can change distances between two searches.
    std::shared_ptr<FakePrinter> printer = std::make_shared<FakePrinter>();

    Found()
    {
        // Removals must go to the Trash here, because the tests count the files in it and undo
        // removals from it.
        Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
        for (const char *name : {"a", "b", "c"})
            write(path(name), name[0]);
        // Both distances are under 0.30, the threshold at the starting strictness of 0.5, so b and
        // c each join a.
        printer->setDistance(QStringLiteral("a"), QStringLiteral("b"), 0.05f);
        printer->setDistance(QStringLiteral("a"), QStringLiteral("c"), 0.2f);
        // The sizes fall from 12 million pixels for a to 3 million for b and 0.75 million for c,
        // which makes a the photo to keep.
        printer->setPixels(QStringLiteral("a"), QSize(4000, 3000));
        printer->setPixels(QStringLiteral("b"), QSize(2000, 1500));
        printer->setPixels(QStringLiteral("c"), QSize(1000, 750));
        model.setPrinter(printer);
        model.startScan();
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.scanning(); }, 60000));
    }
    QString path(const char *name) const
    {
        return home.filePath(QStringLiteral("Pictures/%1.jpg").arg(QString::fromLatin1(name)));
    }
    // Removes the marked photos and waits for the engine's answer.
    RemoveResult remove()
    {
        // Both spies exist before the removal starts, so no early signal is lost. The report must
        // have arrived by the time removalFinished is seen.
        FeedbackSpy reported(&model, Feedback::Kind::cleanup);
        QSignalSpy finished(&model, &SimilarModel::removalFinished);
        model.removeSelected();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000));
        EXPECT_EQ(reported.size(), 1);
        // Without a report an empty result is returned, so the test fails on its own checks
        // instead of reading from an empty list.
        return reported.isEmpty() ? RemoveResult() : reported.first().first().value<RemoveResult>();
    }
    // Gives one string per group with the names in list order and a star after each marked photo,
    // such as "a,b*,c*".
    QStringList groupNames() const
    {
        QStringList out;
        for (const SimilarPhotos::Group &group : model.groups()) {
            QStringList names;
            for (const SimilarPhotos::Photo &photo : group.photos)
                names << QFileInfo(photo.url).completeBaseName() + (photo.selected ? QStringLiteral("*") : QString());
            out << names.join(u',');
        }
        return out;
    }
};

} // namespace

// The folder is added twice and removed once. Three folders must remain, so a second copy may not
// linger in the list.
TEST(SimilarModel, StartsWithTheUsualFolders)
{
    TempHome home;
    SimilarModel model;
    EXPECT_EQ(model.roots(),
              QStringList({home.filePath(QStringLiteral("Pictures")), home.filePath(QStringLiteral("Desktop")),
                           home.filePath(QStringLiteral("Downloads"))}));
    EXPECT_EQ(model.strictness(), 0.5);
    EXPECT_TRUE(model.groups().isEmpty());
    EXPECT_FALSE(model.scanning());
    EXPECT_FALSE(model.scannedOnce());
    model.addRoot(QStringLiteral("/x"));
    model.addRoot(QStringLiteral("/x"));
    model.removeRoot(QStringLiteral("/x"));
    EXPECT_EQ(model.roots().size(), 3);
}

TEST(SimilarModel, ThresholdFollowsStrictness)
{
    const std::pair<double, float> cases[] = {{0.0, 0.45f}, {0.5, 0.30f}, {1.0, 0.15f}};
    for (const auto &[strictness, threshold] : cases)
        EXPECT_FLOAT_EQ(SimilarModel::threshold(strictness), threshold) << strictness;
}

TEST(SimilarModel, SearchPublishesGroupsWithTheKeeperFirst)
{
    Found found;
    // Attached after the first search, so it watches the list being cleared and filled by the
    // later ones. In this mode it logs broken model rules as warnings.
    QAbstractItemModelTester tester(found.model.groupList(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_TRUE(found.model.scannedOnce());
    EXPECT_EQ(found.model.lastAnalyzed(), 3);
    EXPECT_EQ(found.groupNames(), QStringList({QStringLiteral("a,b,c")}));
    EXPECT_EQ(found.model.groupList()->rowCount(), 1);

    // A new search clears the groups at once and says it is finding photos.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    QSignalSpy scanning(&found.model, &SimilarModel::scanningChanged);
    found.model.startScan();
    // Read before the event loop runs again, so startScan itself must have changed the state, the
    // groups and the status.
    EXPECT_TRUE(found.model.scanning());
    EXPECT_TRUE(found.model.groups().isEmpty());
    EXPECT_EQ(found.model.status(), QStringLiteral("Finding photos…"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !found.model.scanning(); }, 60000));
    EXPECT_EQ(found.model.groups().size(), 1);

    // Nothing alike: no groups, the count of what was looked at.
    found.model.setStrictness(1.0);
    // Strictness 1 lowers the threshold to 0.15. With b moved from 0.05 to 0.2 and c already at
    // 0.2, neither is close enough to a.
    found.printer->setDistance(QStringLiteral("a"), QStringLiteral("b"), 0.2f);
    found.model.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !found.model.scanning(); }, 60000));
    EXPECT_TRUE(found.model.groups().isEmpty());
    EXPECT_EQ(found.model.lastAnalyzed(), 3);
}

TEST(SimilarModel, MarksAndKeepBest)
{
    Found found;
    found.model.selectAllButSuggested(0);
    EXPECT_EQ(found.groupNames(), QStringList({QStringLiteral("a,b*,c*")}));
    EXPECT_TRUE(found.model.allKeepBest());
    // Two marked photos of 30000 bytes each.
    EXPECT_EQ(found.model.selectedBytes(), 60000);
    // This marks a as well, so the group no longer keeps its best photo.
    found.model.togglePhoto(0, 0);
    EXPECT_FALSE(found.model.allKeepBest());
    // Switching off clears all marks, including the one set by hand on a; switching on again marks
    // everything but the first photo.
    found.model.setKeepBestInAll(false);
    EXPECT_EQ(found.model.selectedBytes(), 0);
    found.model.setKeepBestInAll(true);
    EXPECT_EQ(found.groupNames(), QStringList({QStringLiteral("a,b*,c*")}));
}

// What a removal takes, and what the list shows after it.
TEST(SimilarModel, RemovalKeepsOneOfEachGroup)
{
    struct Case
    {
        const char *what;
        // Positions in the group as the search lists it: 0 is a, 1 is b and 2 is c.
        QList<int> marks;    // photos of the group to mark
        bool replaceSecond;  // b is replaced after the search
        QStringList removed; // names gone to the Trash
        QStringList groups;  // the list afterwards
    };
    // With all three marked, a is still kept, and a group of one photo is dropped from the list.
    // In the last row b is no longer the file that was searched, so it is skipped and stays listed
    // with its mark.
    const Case cases[] = {
        {"all three marked", {0, 1, 2}, false, {QStringLiteral("b"), QStringLiteral("c")}, {}},
        {"the second only", {1}, false, {QStringLiteral("b")}, {QStringLiteral("a,c")}},
        {"one replaced after the search", {1, 2}, true, {QStringLiteral("c")}, {QStringLiteral("a,b*")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Found found;
        ASSERT_EQ(found.model.groups().size(), 1);
        for (int mark : c.marks)
            found.model.togglePhoto(0, mark);
        if (c.replaceSecond) {
            // A new file takes b's place (made before the old one goes, so it
            // cannot reuse its inode).
            write(found.path("b") + QStringLiteral(".new"), 'z');
            // std::rename replaces an existing file in one step, whereas QFile::rename refuses to
            // overwrite.
            ASSERT_EQ(std::rename(QFile::encodeName(found.path("b") + QStringLiteral(".new")).constData(),
                                  QFile::encodeName(found.path("b")).constData()),
                      0);
        }
        QSignalSpy records(&CleanRecords::shared(), &CleanRecords::recordWritten);
        const RemoveResult result = found.remove();
        QStringList removed;
        for (const QString &path : result.removed)
            removed << QFileInfo(path).completeBaseName();
        // Sorted so that the check does not depend on the order in which files were removed.
        removed.sort();
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(found.groupNames(), c.groups);
        for (const QString &name : c.removed)
            EXPECT_FALSE(QFileInfo::exists(found.path(name.toLatin1().constData())));
        EXPECT_EQ(QDir(UserTrash::folder()).entryList(QDir::Files).size(), c.removed.size());
        if (c.replaceSecond) {
            ASSERT_EQ(result.skipped.size(), 1);
            EXPECT_EQ(QFileInfo(result.skipped.first().first).completeBaseName(), QStringLiteral("b"));
            EXPECT_TRUE(QFileInfo::exists(found.path("b")));
        }
        // The record may be written before or after the removal reports. wait() only notices a new
        // signal, so calling it with the record already there would sit out the full 30 seconds.
        if (records.isEmpty())
            records.wait(30000);
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records.first().first().value<CleanRecord>().title, SimilarModel::removalTitle());
    }
}

// A photo another page removes through the engine (Large & Duplicates, the
// space map) leaves its group, and comes back with the removal's undo; a
// file of the same name in another folder takes nothing.
TEST(SimilarModel, ARemovalElsewhereLeavesTheGroups)
{
    // The history must be attached before anything is removed, since the undo below looks the
    // record up there by its id.
    CleanHistory::attachTo(CleanRecords::shared());
    const struct
    {
        const char *removed; // under the home
        QStringList groups;
    } rows[] = {
        {"Pictures/b.jpg", {QStringLiteral("a,c")}},
        {"Pictures/a.jpg", {QStringLiteral("b,c")}},
        {"Pictures b/a.jpg", {QStringLiteral("a,b,c")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.removed);
        Found found;
        ASSERT_EQ(found.groupNames(), QStringList{QStringLiteral("a,b,c")});
        const QString removed = found.home.filePath(QString::fromUtf8(row.removed));
        // For the first two rows this overwrites a photo already in the group; for the third it
        // creates the folder and the file.
        write(removed, 'x');
        const RemoveResult result = trashThroughTheEngine(removed, QStringLiteral("Large files"));
        ASSERT_EQ(result.removed, QStringList{removed});
        // Lets events queued by the removal run before the groups are read.
        QTest::qWait(0);
        EXPECT_EQ(found.groupNames(), row.groups);

        // Its undo puts the photo back in its group.
        if (row.groups == QStringList{QStringLiteral("a,b,c")})
            continue;
        ASSERT_TRUE(result.recordID.has_value());
        // The removal's answer can come before its record is in the history, and the undo needs
        // the record.
        ASSERT_TRUE(QTest::qWaitFor([&] { return CleanHistory::find(*result.recordID).has_value(); }, 30000));
        QSignalSpy scanning(&found.model, &SimilarModel::scanningChanged);
        auto restore = CleanHistory::restore(*result.recordID);
        ASSERT_TRUE(QTest::qWaitFor([&] { return restore.isFinished(); }, 60000));
        // scanning() is also false before the new search begins, so the spy must have seen a
        // change before false can mean that the search is over.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scanning.isEmpty() && !found.model.scanning(); }, 60000));
        EXPECT_EQ(found.groupNames(), QStringList{QStringLiteral("a,b,c")});
    }
}

// Here the model removes the photo itself. Its undo puts one file back and starts a new search,
// which finds the full group again.
TEST(SimilarModel, UndoOfARemovalShowsThePhotosAgain)
{
    CleanHistory::attachTo(CleanRecords::shared());
    Found found;
    found.model.togglePhoto(0, 1);
    const RemoveResult result = found.remove();
    ASSERT_EQ(result.removed.size(), 1);
    ASSERT_TRUE(result.recordID.has_value());
    EXPECT_EQ(found.groupNames(), QStringList{QStringLiteral("a,c")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return CleanHistory::find(*result.recordID).has_value(); }, 30000));

    QSignalSpy scanning(&found.model, &SimilarModel::scanningChanged);
    auto restore = CleanHistory::restore(*result.recordID);
    ASSERT_TRUE(QTest::qWaitFor([&] { return restore.isFinished(); }, 60000));
    EXPECT_EQ(restore.result().restored, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scanning.isEmpty() && !found.model.scanning(); }, 60000));
    EXPECT_EQ(found.groupNames(), QStringList{QStringLiteral("a,b,c")});

    // An undo of a record some other page wrote leaves this page as it is.
    scanning.clear();
    // A fresh id belongs to no removal that touched these groups, so no search may start, unlike
    // after the undo above.
    emit CleanHistory::shared().trashedItemsRestored(QUuid::createUuid(), true, {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(scanning.isEmpty());
}

// The page's lines count groups and photos in each language's own way.
TEST(SimilarModel, LinesCountInEachLanguage)
{
    struct Row
    {
        const char *language;
        int count;
        const char *info;
        const char *nothingAlike;
    };
    // English needs a separate wording for one photo, while the size text is passed in ready-made
    // and must appear unchanged.
    const Row rows[] = {
        {"en", 1, "1 group · 4 MB selected", "Analyzed 1 photo — nothing alike"},
        {"en", 3, "3 groups · 4 MB selected", "Analyzed 3 photos — none look alike"},
        {"zh", 1, "1 组 · 已选 4 MB", "分析了 1 张照片，没有内容相近的"},
    };
    for (const Row &row : rows) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(row.language));
        EXPECT_EQ(SimilarModel::actionInfo(row.count, QStringLiteral("4 MB")), QString::fromUtf8(row.info));
        EXPECT_EQ(SimilarModel::nothingAlikeLine(row.count), QString::fromUtf8(row.nothingAlike));
    }
    // The setting outlives this test, so leaving it would hand Chinese text to later tests in the
    // same process.
    Defaults::shared().remove(QStringLiteral("language"));
}

// A removal of the marked photos shows that it runs and how far it got, and
// a second press meanwhile starts no second removal of the same photos.
TEST(SimilarModel, ARemovalCountsThePhotosAsTheyGoAndRunsOnce)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    Found found;
    found.model.togglePhoto(0, 1);
    found.model.togglePhoto(0, 2);
    QStringList shown;
    // Collects the progress text at each change while the removal runs; the change that ends it is
    // left out.
    QObject::connect(&found.model, &SimilarModel::removingChanged, &found.model, [&] {
        if (found.model.removing())
            shown << found.model.removalProgress();
    });
    FeedbackSpy reported(&found.model, Feedback::Kind::cleanup);
    QSignalSpy finished(&found.model, &SimilarModel::removalFinished);

    // The removal is held at its first photo until the second press is in:
    // two small files can otherwise be gone before it.
    FirstFileHold hold({found.path("b"), found.path("c")});
    found.model.removeSelected();
    ASSERT_TRUE(hold.waitReached());
    EXPECT_TRUE(found.model.removing());
    found.model.removeSelected();
    hold.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !found.model.removing(); }, 60000));
    // Gives a wrongly started second removal time to report, so that the counts of one below mean
    // something.
    QTest::qWait(50);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(reported.size(), 1);
    ASSERT_FALSE(shown.isEmpty());
    // The total is the two marked photos, b and c, and the count starts at 0 before either has
    // gone.
    EXPECT_EQ(shown.first(), QStringLiteral("Moving to the Trash… 0 of 2"));
    EXPECT_TRUE(found.model.removalProgress().isEmpty());
}
