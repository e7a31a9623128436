#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "cleaning/JunkModelTestAccess.h"
#include "foundation/AdminShell.h"
#include "foundation/CleanHistory.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "monitor/SystemStatus.h"
#include "platform/files/FileOps.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/FakeSystemStatus.h"
#include "support/FirstFileHold.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

class CleanupFeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        CleanHistory::removeStored();
        CleanHistory::resetMemo();
        ShellWiring::connectFeedback(junk, state);
    }
    void TearDown() override
    {
        platform::setFileFaultForTesting({});
        Defaults::shared().remove(QStringLiteral("language"));
        CleanHistory::removeStored();
        CleanHistory::resetMemo();
    }

    // A record of `pairs` (original, trashed), as a clean-up to the Trash leaves it.
    QUuid storeRecord(const QList<UndoPair> &pairs)
    {
        CleanRecord record;
        record.title = QStringLiteral("Clean system junk");
        record.count = pairs.size();
        record.undo = pairs;
        record.schema = CleanRecord::currentSchema;
        CleanHistory::save({record});
        return record.id;
    }

    CleanRecord stored(const QUuid &id)
    {
        for (const CleanRecord &record : CleanHistory::load()) {
            if (record.id == id)
                return record;
        }
        ADD_FAILURE() << "record not stored";
        return {};
    }

    // An item moved to the Trash: the file lies in ~/.Trash, its original is free.
    UndoPair trashedItem(const QString &name, const QString &originalFolder = QStringLiteral("Library/Caches/app"))
    {
        const QString trashed = home.makeFile(QStringLiteral(".Trash/") + name, 2000);
        return {home.filePath(originalFolder + QLatin1Char('/') + name), trashed};
    }

    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    SystemStatus status{nullptr};
    Messages state{status};
    JunkModel junk;
};

} // namespace

TEST_F(CleanupFeedbackTest, MessagesDescribeTheOutcome)
{
    const QUuid record = QUuid::createUuid();
    struct Case
    {
        const char *name;
        RemoveResult result;
        std::optional<QString> title;
        QString expectTitle, expectDetail, expectSymbol;
        bool expectRecord, expectInTrash;
    };
    RemoveResult trashed;
    trashed.removed = {"/h/a", "/h/b", "/h/c"};
    trashed.freed = 12'000'000; // 2 MB of it deleted for good by an always-permanent batch
    trashed.trashedBytes = 10'000'000;
    trashed.trashed = {{"/h/a", "/h/.Trash/a"}};
    trashed.recordID = record;

    RemoveResult trashedWithAFailure = trashed;
    trashedWithAFailure.failed = {{"/h/Library/Caches/busy.db", "Editor is running — quit it, then retry"}};

    RemoveResult failedOnly;
    failedOnly.failed = {{"/h/Library/Caches/x.db", "Protected path"}, {"/h/y", "Cancelled"}};

    // A folder deleted for good but for one entry: what went is freed.
    RemoveResult partly;
    partly.failed = {{"/h/Downloads/Old", "Access denied"}};
    partly.partlyRemoved = {{"/h/Downloads/Old", 100'000}};
    partly.freed = 1'500'000;

    RemoveResult permanent;
    permanent.removed = {"/a", "/b", "/c", "/d", "/e"};
    permanent.freed = 1'500'000;

    RemoveResult lineBreakInName = trashed;
    lineBreakInName.failed = {{"/h/Downloads/new\nline.bin", "Changed since the scan — skipped"}};

    RemoveResult mixed = permanent;
    mixed.failed = {{"/f/report.pdf", "Cancelled"}};

    const RemoveResult nothing;
    RemoveResult alreadyGone;
    alreadyGone.removed = {"/g/a", "/g/b"};
    alreadyGone.missing = alreadyGone.removed;

    const Case cases[] = {
        {"nothing to do", nothing, std::nullopt, "Nothing cleaned", "0 items", "minus.circle.fill", false, false},
        {"all already gone", alreadyGone, std::nullopt, "Nothing cleaned", "2 items", "minus.circle.fill", false,
         false},
        {"trash", trashed, std::nullopt, "Moved 10 MB to Trash", "3 items — space is reclaimed once removed from Trash",
         "checkmark.circle.fill", true, true},
        {"trash with a failure", trashedWithAFailure, std::nullopt, "Moved 10 MB to Trash",
         "3 done, 1 failed — space is reclaimed once removed from Trash\nbusy.db: Editor is running — quit it, then "
         "retry",
         "exclamationmark.circle.fill", true, true},
        {"a line break in the failed item's name", lineBreakInName, std::nullopt, "Moved 10 MB to Trash",
         "3 done, 1 failed — space is reclaimed once removed from Trash\nnew\u23CEline.bin: Changed since the scan — "
         "skipped",
         "exclamationmark.circle.fill", true, true},
        {"nothing removed", failedOnly, std::nullopt, "Cleanup incomplete", "0 done, 2 failed\nx.db: Protected path",
         "exclamationmark.circle.fill", false, false},
        {"a folder removed in part", partly, std::nullopt, "Cleanup incomplete — freed 1.5 MB",
         "0 done, 1 failed\nOld: Access denied", "exclamationmark.circle.fill", false, false},
        {"permanent", permanent, std::nullopt, "Cleaned 1.5 MB", "5 items", "checkmark.circle.fill", false, false},
        {"own title with a failure", mixed, QStringLiteral("Uninstall Foo"), "Uninstall Foo 1.5 MB",
         "5 done, 1 failed\nreport.pdf: Cancelled", "exclamationmark.circle.fill", false, false},
    };
    for (const Case &c : cases) {
        const Toast message = state.reportCleanup(c.result, c.title);
        EXPECT_EQ(message.title, c.expectTitle) << c.name;
        EXPECT_EQ(message.detail, c.expectDetail) << c.name;
        EXPECT_EQ(message.symbol, c.expectSymbol) << c.name;
        EXPECT_EQ(message.recordID.has_value(), c.expectRecord) << c.name;
        EXPECT_EQ(message.inTrash, c.expectInTrash) << c.name;
        EXPECT_EQ(state.cleanupFeedback(), message) << c.name;
    }
}

// A message on screen follows a language switch: the facts stay, the texts
// are made again, and the views are told to redraw.
TEST_F(CleanupFeedbackTest, MessagesOnScreenFollowALanguageSwitch)
{
    RemoveResult trashed;
    trashed.removed = {"/h/a", "/h/b", "/h/c"};
    trashed.freed = 10'000'000;
    trashed.trashedBytes = 10'000'000;
    trashed.trashed = {{"/h/a", "/h/.Trash/a"}};
    trashed.recordID = QUuid::createUuid();
    const Toast message = state.reportCleanup(trashed);
    ASSERT_EQ(message.title, "Moved 10 MB to Trash");
    state.setToast(message);

    struct Case
    {
        const char *lang;
        QString title, detail;
    } cases[] = {
        {"zh", QStringLiteral("已移到废纸篓 10 MB"), QStringLiteral("共 3 项，清空后才会腾出空间")},
        {"en", QStringLiteral("Moved 10 MB to Trash"),
         QStringLiteral("3 items — space is reclaimed once removed from Trash")},
    };
    for (const Case &c : cases) {
        QSignalSpy toastRedrawn(&state, &Messages::toastChanged);
        QSignalSpy feedbackRedrawn(&state, &Messages::cleanupFeedbackChanged);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.lang));
        EXPECT_EQ(toastRedrawn.size(), 1) << c.lang;
        EXPECT_EQ(feedbackRedrawn.size(), 1) << c.lang;
        for (const QVariant &shown : {state.toastVariant(), state.cleanupFeedbackVariant()}) {
            EXPECT_EQ(shown.toMap().value("title").toString(), c.title) << c.lang;
            EXPECT_EQ(shown.toMap().value("detail").toString(), c.detail) << c.lang;
        }
    }
}

TEST_F(CleanupFeedbackTest, UndoRestoresFilesAndNeverOverwritesAnOccupiedOriginal)
{
    const UndoPair free = trashedItem(QStringLiteral("a.cache"));
    const UndoPair occupied = trashedItem(QStringLiteral("b.cache"));
    home.makeFile(QStringLiteral("Library/Caches/app/b.cache"), 5);
    const UndoPair gone{home.filePath(QStringLiteral("Library/Caches/app/c.cache")),
                        home.filePath(QStringLiteral(".Trash/c.cache"))};
    const QUuid id = storeRecord({free, occupied, gone});

    awaitFinished(state.undoClean(id));
    EXPECT_TRUE(QFile::exists(free.original));
    EXPECT_FALSE(QFile::exists(free.trashed));
    EXPECT_EQ(QFile(occupied.original).size(), 5) << "the occupying file was replaced";
    EXPECT_TRUE(QFile::exists(occupied.trashed));
    ASSERT_TRUE(state.toast());
    EXPECT_EQ(state.toast()->title, QStringLiteral("Undone — restored 1 item"));
    EXPECT_EQ(state.toast()->detail, QStringLiteral("1 item already exists at the original place — not overwritten"));
    EXPECT_EQ(state.toast()->recordID, id);
    const CleanRecord afterFirst = stored(id);
    ASSERT_TRUE(afterFirst.undo);
    EXPECT_EQ(*afterFirst.undo, QList<UndoPair>({occupied}));
    EXPECT_FALSE(afterFirst.undone.value_or(false));

    // Once the user sorted out the original place, undo finishes and closes the record.
    QFile::remove(occupied.original);
    awaitFinished(state.undoClean(id));
    EXPECT_TRUE(QFile::exists(occupied.original));
    EXPECT_EQ(state.toast()->detail, QStringLiteral("Files are back in place"));
    EXPECT_FALSE(state.toast()->recordID);
    EXPECT_TRUE(stored(id).undone.value_or(false));

    awaitFinished(state.undoClean(id));
    EXPECT_EQ(state.toast()->title, QStringLiteral("Undone — restored 0 items"));
}

// Items emptied from the Trash since the clean-up cannot come back: the
// message says so instead of "Files are back in place".
TEST_F(CleanupFeedbackTest, UndoNamesWhatIsNoLongerInTheTrash)
{
    struct Case
    {
        const char *name;
        int inTrash, emptied;
        QString title, detail;
        bool undone; // what the journal then says of the clean-up
    };
    const Case cases[] = {
        {"all emptied", 0, 2, QStringLiteral("Couldn't undo"),
         QStringLiteral("2 items are no longer in the Trash, so they can't be put back"), false},
        {"one emptied", 2, 1, QStringLiteral("Undone — restored 2 items"),
         QStringLiteral("1 item is no longer in the Trash, so it can't be put back"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<UndoPair> pairs;
        for (int i = 0; i < c.inTrash + c.emptied; ++i) {
            const UndoPair pair = trashedItem(QStringLiteral("%1-%2.cache").arg(c.name).arg(i));
            if (i >= c.inTrash)
                QFile::remove(pair.trashed);
            pairs.append(pair);
        }
        const QUuid id = storeRecord(pairs);
        awaitFinished(state.undoClean(id));
        for (int i = 0; i < c.inTrash; ++i)
            EXPECT_TRUE(QFile::exists(pairs.at(i).original));
        ASSERT_TRUE(state.toast());
        EXPECT_EQ(state.toast()->title, c.title);
        EXPECT_EQ(state.toast()->detail, c.detail);
        EXPECT_EQ(state.toast()->symbol, QStringLiteral("exclamationmark.circle.fill"));
        EXPECT_FALSE(state.toast()->recordID) << "nothing is left to retry";
        EXPECT_EQ(stored(id).undone.value_or(false), c.undone);
    }
}

// Undo pressed again while the first undo of the record still runs (no busy
// state shows while files are copied back from another disk): both answer
// with what the one undo did; a second run of the same pairs would find them
// all gone from the Trash and say that nothing could be put back.
TEST_F(CleanupFeedbackTest, UndoPressedTwiceIsOneUndo)
{
    const UndoPair a = trashedItem(QStringLiteral("a.cache"));
    const UndoPair b = trashedItem(QStringLiteral("b.cache"));
    const QUuid id = storeRecord({a, b});
    QSignalSpy restored(&CleanHistory::shared(), &CleanHistory::trashedItemsRestored);

    // The first undo is held at its first file until the second press is in.
    FirstFileHold hold({a.trashed});
    const QFuture<void> first = state.undoClean(id);
    ASSERT_TRUE(hold.waitReached());
    const QFuture<void> second = state.undoClean(id);
    hold.release();
    awaitFinished(first);
    awaitFinished(second);

    EXPECT_TRUE(QFile::exists(a.original));
    EXPECT_TRUE(QFile::exists(b.original));
    ASSERT_TRUE(state.toast());
    EXPECT_EQ(state.toast()->title, QStringLiteral("Undone — restored 2 items"));
    EXPECT_EQ(state.toast()->detail, QStringLiteral("Files are back in place"));
    EXPECT_EQ(restored.size(), 1);
    EXPECT_TRUE(stored(id).undone.value_or(false));
}

// An item that stays in the Trash because it could not be moved back (here
// the original's disk is full): the message does not call the undo done when
// nothing came back, names the item and the reason, and offers to retry.
TEST_F(CleanupFeedbackTest, UndoNamesWhyAnItemStayedInTheTrash)
{
    struct Case
    {
        const char *name;
        bool withOneBack;
        QString title, titleZh;
    };
    const Case cases[] = {
        {"nothing", false, QStringLiteral("Couldn't undo"), QStringLiteral("无法撤销")},
        {"one", true, QStringLiteral("Undone — restored 1 item"), QStringLiteral("已撤销，恢复 1 项")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        const UndoPair stuck = trashedItem(QStringLiteral("%1-stuck.cache").arg(c.name));
        QList<UndoPair> pairs{stuck};
        if (c.withOneBack)
            pairs.prepend(trashedItem(QStringLiteral("%1-back.cache").arg(c.name)));
        platform::setFileFaultForTesting([&stuck](const QString &path) { return path == stuck.trashed ? ENOSPC : 0; });
        const QUuid id = storeRecord(pairs);
        awaitFinished(state.undoClean(id));
        platform::setFileFaultForTesting({});

        EXPECT_TRUE(QFile::exists(stuck.trashed));
        EXPECT_FALSE(QFile::exists(stuck.original));
        ASSERT_TRUE(state.toast());
        EXPECT_EQ(state.toast()->title, c.title);
        const QString name = QFileInfo(stuck.original).fileName();
        EXPECT_EQ(state.toast()->detail,
                  QStringLiteral("1 item couldn't be restored — you can retry\n%1: No space left on device").arg(name));
        EXPECT_EQ(state.toast()->recordID, id) << "the message offers undo again";
        EXPECT_EQ(stored(id).undo, QList<UndoPair>({stuck}));

        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
        EXPECT_EQ(state.toastVariant().toMap().value("title").toString(), c.titleZh);
    }
}

// The junk page's Restore and the journal's Undo are one undo, and the page
// follows it from either place: it keeps its result while something of the
// record is still in the Trash, scans again after each restore so that no row
// is left for a file that came back, and once everything is back it no longer
// shows what went to the Trash nor what the run freed.
TEST_F(CleanupFeedbackTest, JunkPageFollowsEveryUndoOfItsRecord)
{
    const struct
    {
        const char *name;
        std::function<void(const QUuid &)> undo;
    } routes[] = {
        {"the page's Restore", [this](const QUuid &) { junk.restoreLastClean(); }},
        {"the journal's Undo", [this](const QUuid &id) { state.undoClean(id); }},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.name);
        CleanHistory::removeStored();
        CleanHistory::resetMemo();
        state.setToast(std::nullopt);
        const UndoPair back = trashedItem(QStringLiteral("b.cache"));
        const UndoPair item = trashedItem(QStringLiteral("a.cache"));
        home.makeFile(QStringLiteral("Library/Caches/app/a.cache"), 5); // the original place is taken
        const QUuid id = storeRecord({back, item});
        RemoveResult result;
        result.trashedBytes = 4000;
        result.freed = 4000;
        JunkModelTestAccess::setLastClean(junk, id, 4000, result);
        JunkModelTestAccess::setLastFreed(junk, 4000);
        std::atomic<int> scans = 0;
        junk.setCategoryScan([&scans] {
            ++scans;
            return QList<JunkCategory>();
        });
        awaitFinished(junk.startScanFuture());
        ASSERT_EQ(scans, 1);
        JunkModelTestAccess::setLastFreed(junk, 4000); // a scan forgets it; the clean-up puts it back

        route.undo(id); // one of two comes back
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.toast().has_value(); }, 30000));
        EXPECT_EQ(state.toast()->recordID, id) << "undo is offered again";
        ASSERT_TRUE(QTest::qWaitFor([&] { return scans == 2 && !junk.scanning(); }, 30000));
        EXPECT_TRUE(QFile::exists(back.original));
        EXPECT_EQ(junk.lastRecordID(), id);
        EXPECT_TRUE(junk.lastCleanupResult().has_value());

        QFile::remove(item.original);
        state.setToast(std::nullopt);
        route.undo(id);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !junk.lastRecordID().has_value(); }, 30000));
        EXPECT_TRUE(QFile::exists(item.original));
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.toast().has_value(); }, 30000));
        EXPECT_EQ(state.toast()->detail, QStringLiteral("Files are back in place"));
        EXPECT_FALSE(junk.lastCleanupResult().has_value());
        EXPECT_FALSE(junk.lastFreed().has_value());
        EXPECT_EQ(junk.lastTrashed(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return scans == 3 && !junk.scanning(); }, 30000));
        QFile::remove(back.original);
        QFile::remove(item.original);
    }
}

// A purge of the last clean-up's Trash items, from the journal or from the
// free-up plan, takes them off the junk page's list as an undo does: the page
// scans again after each purge, so its Trash no longer counts files that were
// deleted from it; it keeps what the run freed, and once nothing of the record
// is left in the Trash it no longer offers to restore it.
TEST_F(CleanupFeedbackTest, JunkPageScansAgainAfterEveryPurgeOfItsRecord)
{
    const struct
    {
        const char *name;
        std::function<QFuture<void>(const QUuid &)> purge;
    } routes[] = {
        {"the journal's Delete from Trash", [this](const QUuid &id) { return state.purgeTrashedItems(id); }},
        {"the free-up plan", [](const QUuid &id) { return QFuture<void>(CleanHistory::purgeTrashed(id)); }},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.name);
        CleanHistory::removeStored();
        CleanHistory::resetMemo();
        const UndoPair first = trashedItem(QStringLiteral("a.cache"));
        const UndoPair second = trashedItem(QStringLiteral("b.cache"));
        const QUuid id = storeRecord({first, second});
        RemoveResult result;
        result.trashedBytes = 4000;
        result.freed = 4000;
        JunkModelTestAccess::setLastClean(junk, id, 4000, result);
        std::atomic<int> scans = 0;
        junk.setCategoryScan([&scans] {
            ++scans;
            return QList<JunkCategory>();
        });
        awaitFinished(junk.startScanFuture());
        ASSERT_EQ(scans, 1);
        JunkModelTestAccess::setLastFreed(junk, 4000); // a scan forgets it; the clean-up puts it back

        // One of the two cannot be deleted now: the record keeps it.
        platform::setFileFaultForTesting([&second](const QString &path) { return path == second.trashed ? EBUSY : 0; });
        awaitFinished(route.purge(id));
        platform::setFileFaultForTesting({});
        EXPECT_FALSE(QFile::exists(first.trashed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scans == 2 && !junk.scanning(); }, 30000));
        EXPECT_EQ(junk.lastRecordID(), id) << "the record still has an item in the Trash";
        EXPECT_EQ(junk.lastFreed(), 4000);

        awaitFinished(route.purge(id));
        EXPECT_FALSE(QFile::exists(second.trashed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scans == 3 && !junk.scanning(); }, 30000));
        EXPECT_FALSE(junk.lastRecordID().has_value());
        EXPECT_EQ(junk.lastTrashed(), 0);
        EXPECT_EQ(junk.lastFreed(), 4000) << "what the run freed stays shown";
    }
}

TEST_F(CleanupFeedbackTest, RefusedMovesGoToTheAdministratorOnlyFromInsideTheTrash)
{
    FakeAdminShell::Scope shell;
    // A pair our clean-up could have written, and one forged by another
    // program: its "trashed" item is the user's own file outside the Trash.
    const UndoPair genuine = trashedItem(QStringLiteral("locked.cache"));
    const QString secret = home.makeFile(QStringLiteral("Documents/secret.txt"), 10);
    const UndoPair forged{home.filePath(QStringLiteral("Library/LaunchAgents/evil.plist")), secret};
    const UndoPair dotted{home.filePath(QStringLiteral("Library/LaunchAgents/evil2.plist")),
                          home.filePath(QStringLiteral(".Trash/../Documents/secret.txt"))};
    // A protected original (inside the keychains folder) is refused as well.
    const UndoPair intoProtected{home.filePath(QStringLiteral("Library/Keychains/login.db")),
                                 trashedItem(QStringLiteral("x")).trashed};
    const QUuid id = storeRecord({genuine, forged, dotted, intoProtected});
    // Every ordinary move is refused for lack of permission.
    platform::setFileFaultForTesting([](const QString &) { return EACCES; });

    awaitFinished(state.undoClean(id));
    ASSERT_EQ(shell->lines.size(), 1);
    const QString line = shell->lines.first();
    // The line enters the genuine item's folder in the Trash and acts on it there.
    EXPECT_TRUE(line.contains(QStringLiteral("cd -P -- ") + AdminShell::quote(QFileInfo(genuine.trashed).path())));
    EXPECT_TRUE(
        line.contains(QStringLiteral("/bin/mv -n ./") + AdminShell::quote(QFileInfo(genuine.trashed).fileName())));
    EXPECT_FALSE(line.contains(QStringLiteral("secret.txt")));
    EXPECT_FALSE(line.contains(QStringLiteral("Keychains")));
    EXPECT_TRUE(QFile::exists(genuine.original));
    EXPECT_TRUE(QFile::exists(secret));
    EXPECT_EQ(stored(id).undo->size(), 3);
    EXPECT_EQ(state.toast()->detail, QStringLiteral("3 items couldn't be restored — you can retry\n"
                                                    "evil.plist: Not inside the Trash — left alone"));
}

TEST_F(CleanupFeedbackTest, PurgeLeavesItemsTakenOutOfTheTrash)
{
    const UndoPair stays = trashedItem(QStringLiteral("one.log"));
    const UndoPair taken = trashedItem(QStringLiteral("two.log"));
    const QString rescued = home.makeFile(QStringLiteral("Desktop/two.log"), 2000);
    QFile::remove(taken.trashed);
    const UndoPair dragged{taken.original, rescued}; // where the user dragged it
    const QUuid id = storeRecord({stays, dragged});
    JunkModelTestAccess::setLastClean(junk, id, 4000);

    awaitFinished(state.purgeTrashedItems(id));
    EXPECT_FALSE(QFile::exists(stays.trashed));
    EXPECT_TRUE(QFile::exists(rescued));
    const CleanRecord record = stored(id);
    ASSERT_TRUE(record.undo);
    EXPECT_EQ(*record.undo, QList<UndoPair>({dragged}));
    EXPECT_GT(record.purgedBytes.value_or(0), 0);
    ASSERT_TRUE(state.cleanupFeedback());
    EXPECT_TRUE(state.cleanupFeedback()->title.startsWith(QStringLiteral("Reclaimed about ")));
    EXPECT_EQ(state.cleanupFeedback()->detail, QStringLiteral("1 item couldn't be removed — try again later"));
    EXPECT_EQ(state.cleanupFeedback()->recordID, id);
    EXPECT_EQ(junk.lastRecordID(), id) << "the record still has items";

    // A closed record frees nothing, and says so rather than "Reclaimed about 0 KB".
    CleanRecord closed = stored(id);
    closed.undone = true;
    CleanHistory::save({closed});
    awaitFinished(state.purgeTrashedItems(id));
    EXPECT_EQ(state.cleanupFeedback()->title, QStringLiteral("Nothing deleted"));
    EXPECT_EQ(state.cleanupFeedback()->detail, QStringLiteral("Those files are no longer in the Trash"));
}

// "Delete from Trash" pressed again on the same clean-up, while the first
// purge runs or after it, or on one whose items all left the Trash: each says
// what was done, never a success that reclaimed nothing.
TEST_F(CleanupFeedbackTest, PurgePressedTwiceIsOnePurgeAndNothingLeftIsNoZeroSuccess)
{
    const UndoPair a = trashedItem(QStringLiteral("a.log"));
    const UndoPair b = trashedItem(QStringLiteral("b.log"));
    const QUuid id = storeRecord({a, b});
    QSignalSpy purged(&CleanHistory::shared(), &CleanHistory::trashedItemsPurged);

    // The first purge is held at its first file until the second press is
    // made: two small files can otherwise be gone before the second press.
    FirstFileHold hold({a.trashed});
    const QFuture<Toast> first = CleanHistory::purgeTrashedItems(id);
    ASSERT_TRUE(hold.waitReached());
    const QFuture<Toast> second = CleanHistory::purgeTrashedItems(id);
    hold.release();
    awaitFinished(first);
    awaitFinished(second);
    EXPECT_FALSE(QFile::exists(a.trashed));
    EXPECT_FALSE(QFile::exists(b.trashed));
    EXPECT_EQ(purged.size(), 1);
    const qint64 freed = stored(id).purgedBytes.value_or(0);
    ASSERT_GT(freed, 0);
    const QString reclaimed = QStringLiteral("Reclaimed about ") + formatBytes(freed);
    for (const QFuture<Toast> &press : {first, second}) {
        EXPECT_EQ(press.result().title, reclaimed);
        EXPECT_EQ(press.result().detail, QStringLiteral("Those files were permanently removed from the Trash"));
    }

    // A second clean-up whose items the user emptied from the Trash since.
    const CleanRecord afterPurge = stored(id);
    const UndoPair c = trashedItem(QStringLiteral("c.log"));
    const UndoPair d = trashedItem(QStringLiteral("d.log"));
    const QUuid emptied = storeRecord({c, d});
    CleanHistory::save(CleanHistory::load() << afterPurge);
    QFile::remove(c.trashed);
    QFile::remove(d.trashed);
    const struct
    {
        const char *name;
        QUuid record;
        QString title, detail, symbol;
    } cases[] = {
        {"pressed again after it finished", id, QStringLiteral("Already deleted from the Trash"),
         reclaimed + QStringLiteral(" earlier"), QStringLiteral("minus.circle.fill")},
        {"every item emptied from the Trash since", emptied, QStringLiteral("Nothing deleted"),
         QStringLiteral("2 items are no longer in the Trash"), QStringLiteral("minus.circle.fill")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QFuture<Toast> press = CleanHistory::purgeTrashedItems(c.record);
        awaitFinished(press);
        EXPECT_EQ(press.result().title, c.title);
        EXPECT_EQ(press.result().detail, c.detail);
        EXPECT_EQ(press.result().symbol, c.symbol);
        EXPECT_FALSE(press.result().recordID);
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    const QFuture<Toast> again = CleanHistory::purgeTrashedItems(id);
    awaitFinished(again);
    EXPECT_EQ(again.result().title, QStringLiteral("已从废纸篓删除"));
    EXPECT_EQ(again.result().detail, QStringLiteral("之前已腾出约 ") + formatBytes(freed));
}

// What any page announces shows in one place whatever the page: reports as
// clean-up feedback (with the toast unless the page shows its own result),
// messages as the toast, page requests as the window's page.
TEST_F(CleanupFeedbackTest, FeedbackOfEveryKindShowsInItsPlace)
{
    Navigation navigation;
    RemoveResult removed;
    removed.removed = {home.filePath(QStringLiteral("Library/Caches/app/x"))};
    removed.freed = 2048;
    Toast note;
    note.title = QStringLiteral("Ejected");
    struct Row
    {
        const char *name;
        Feedback feedback;
        std::optional<QString> toastTitle; // none: no toast
        std::optional<QString> feedbackTitle;
        QString page;
    };
    const QString size = QLatin1Char(' ') + formatBytes(2048);
    const Row rows[] = {
        {"clean-up with its word", Feedback::cleanup(removed, QStringLiteral("Removed")), "Removed" + size,
         "Removed" + size, "dashboard"},
        {"clean-up the page shows itself", Feedback::cleanup(removed, std::nullopt, false), std::nullopt,
         "Cleaned" + size, "dashboard"},
        {"message", Feedback::toastMessage(note), "Ejected", std::nullopt, "dashboard"},
        {"page request", Feedback::openPage(QStringLiteral("journal")), std::nullopt, std::nullopt, "journal"},
    };
    for (const Row &row : rows) {
        state.setToast(std::nullopt);
        state.present(Feedback::undoStarted(QUuid())); // ends the last clean-up feedback
        navigation.navigate(QStringLiteral("dashboard"));
        ShellWiring::present(row.feedback, state, navigation);
        EXPECT_EQ(state.toast() ? std::optional<QString>(state.toast()->title) : std::nullopt, row.toastTitle)
            << row.name;
        EXPECT_EQ(state.cleanupFeedback() ? std::optional<QString>(state.cleanupFeedback()->title) : std::nullopt,
                  row.feedbackTitle)
            << row.name;
        EXPECT_EQ(navigation.pageID(), row.page) << row.name;
    }
}
