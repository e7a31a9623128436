/*
 * Exercises the junk page and what hangs off it without drawing anything: the category lists, the
 * rows of an open card, the review sheet and the status card. A test typically puts a finished
 * result into a JunkModel through JunkModelTestAccess, attaches a JunkPage with setJunk, and reads
 * the texts and roles a view would show. User actions go through the page, its card or the review
 * session and are then checked in the model. Row descriptions, change checks and scroll requests
 * arrive later through the event loop, so tests that need them wait first.
 */
#include "cleaning/JunkPage.h"
#include "CleaningTestSupport.h"
#include "JunkModelTestAccess.h"
#include "cleaning/CleaningSettings.h"
#include "cleaning/DeepScanner.h"
#include "cleaning/JunkCardRows.h"
#include "cleaning/JunkCategoryTexts.h"
#include "cleaning/JunkModel.h"
#include "cleaning/JunkReviewSession.h"
#include "cleaning/JunkScanner.h"
#include "cleaning/JunkStatusCard.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/Feedback.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "platform/desktop/FileViewer.h"
#include "platform/desktop/Workspace.h"
#include "support/FakeRunningApps.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// Marks each item as suggested. The paths are often made up, such as /x/a, because a test about
// lists and texts needs no file behind them; a test that deletes makes its files first.
FileItem item(const QString &url, qint64 size, bool selected = false)
{
    return junkItem(url, size, selected, true);
}

// The title repeats the id, so a text such as "Nothing found in: empty" can be traced to the
// category that a test made.
JunkCategory category(const QString &id, QList<FileItem> items, bool review = false, bool permanent = false)
{
    JunkCategory c;
    c.id = id;
    c.title = id;
    c.items = std::move(items);
    c.review = review;
    c.alwaysPermanent = permanent;
    return c;
}

// English texts and an empty running list for every test.
class JunkPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings live in memory, so a test can change the language or the time of the last scan
        // without touching the user's own.
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    // A new memory backend drops whatever the test has set, with no list of keys to keep up to
    // date.
    void TearDown() override { Defaults::useMemoryBackend(); }

    // Waits for the page's worker to describe the rows of the last result.
    void waitForRows(JunkPage &page)
    {
        // Runs the event loop meanwhile, which lets the worker's descriptions reach the page on
        // this thread. A timeout leaves only this function and not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.rowsReady(); }, 30000));
    }

    TempHome home;
    FakeRunningApps running;
};

} // namespace

// ---- Page, cards and models -----------------------------------------------

TEST_F(JunkPageTest, TriStateBoxWithBlockedItems)
{
    JunkModel model;
    // Selected and blocked at once: the box has to show a state for the category although this
    // item cannot be switched on by the user.
    FileItem blockedOn = item("/x/blocked", 1, true);
    blockedOn.blockReason = QStringLiteral("kept");
    JunkModelTestAccess::setCategories(model, {category("c", {blockedOn, item("/x/a", 1), item("/x/b", 1, true)}),
                                               category("allBlocked", {blockedOn})});
    JunkPage page;
    page.setJunk(&model);
    // The tester watches the model's signals and indexes for the rest of the test and aborts it
    // when a rule of item models is broken.
    QAbstractItemModelTester tester(page.routine(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    waitForRows(page);

    // 0 stands for on, 1 for mixed and 2 for off, the reverse of the order in Qt::CheckState.
    auto state = [&](int row) { return page.routine()->index(row).data(JunkCategoryList::TriStateRole).toInt(); };
    ASSERT_EQ(page.routine()->rowCount(), 1); // the all-blocked category has no visible row
    EXPECT_EQ(state(0), 1);                   // mixed
    // From mixed, the first toggle turns everything on; only the next one turns it off.
    page.toggleCategory(0);
    EXPECT_EQ(state(0), 0); // every selectable item on
    EXPECT_TRUE(model.categories()[0].items[0].selected);
    page.toggleCategory(0);
    EXPECT_EQ(state(0), 2); // everything off, the blocked item too
    EXPECT_FALSE(model.categories()[0].items[0].selected);

    // A category made only of blocked items: box disabled, on while one is selected.
    JunkCategoryList list(&page, false);
    // The page's own list leaves this category out, so a separate list is given its index, 1,
    // directly.
    list.update({1});
    EXPECT_TRUE(list.index(0).data(JunkCategoryList::TriDisabledRole).toBool());
    EXPECT_EQ(list.index(0).data(JunkCategoryList::TriStateRole).toInt(), 0);
    // The blocked item is counted on both sides, which explains why the box is on although it
    // cannot be changed.
    EXPECT_EQ(list.index(0).data(JunkCategoryList::SelectionLineRole).toString(), QStringLiteral("1 / 1 selected"));
}

TEST_F(JunkPageTest, OpenCardPagesItsRowsByHundreds)
{
    QList<FileItem> items;
    // Sizes fall from 1000 to 751, so with the largest first a row has the same number as its
    // item; the check of row 3 further down relies on it.
    for (int i = 0; i < 250; ++i)
        items << item(QStringLiteral("/x/f%1").arg(i), 1000 - i);
    JunkModel model;
    JunkModelTestAccess::setCategories(model, {category("big", items)});
    JunkPage page;
    page.setJunk(&model);
    JunkCardRows rows;
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows.setPage(&page);
    rows.setCategoryIndex(0);

    // The first page holds 100 of the 250 rows, which leaves 150.
    EXPECT_EQ(rows.rowCount(), 100);
    EXPECT_EQ(rows.moreText(), QStringLiteral("Show 100 more (150 left)"));
    rows.showMore();
    EXPECT_EQ(rows.rowCount(), 200);
    // The step offered is the smaller of 100 and what is left, here 50.
    EXPECT_EQ(rows.moreText(), QStringLiteral("Show 50 more (50 left)"));
    rows.showMore();
    EXPECT_EQ(rows.rowCount(), 250);
    EXPECT_FALSE(rows.hasMore());

    // Selecting a row updates it in place.
    rows.setSelected(3, true);
    EXPECT_TRUE(model.categories()[0].items[3].selected);
    EXPECT_EQ(rows.rowCount(), 250);
    EXPECT_TRUE(rows.index(3).data(JunkCardRows::SelectedRole).toBool());
}

TEST_F(JunkPageTest, SectionsBlockedListAndHiddenSelectionNote)
{
    JunkModel model;
    // Owned by an application that is added as running below, so this item belongs in the blocked
    // list and not on its card.
    FileItem owned = item("/x/owned", 7, true);
    owned.stoppedOwnerIDs = {QStringLiteral("com.example.Busy")};
    QList<FileItem> many;
    // More than the 200 rows that the blocked list shows at once.
    for (int i = 0; i < 250; ++i) {
        FileItem b = item(QStringLiteral("/y/b%1").arg(i), 1);
        b.blockReason = QStringLiteral("kept");
        many << b;
    }
    JunkCategory unread = category("unread", {});
    unread.unchecked = {QStringLiteral("/z/a"), QStringLiteral("/z/b")};
    JunkModelTestAccess::setCategories(
        model,
        {category("logs", {item("/x/alpha.log", 10, true), item("/x/beta.log", 20, true), owned}),
         category("dev", {item("/x/gamma", 5, true)}, true), category("blocked", many), unread, category("empty", {})});
    // Published before the page is attached, so that its first result already counts Busy as
    // running.
    running.add(QStringLiteral("com.example.Busy"), QStringLiteral("Busy"));
    ASSERT_TRUE(running.waitUntilPublished()); // the page reads the published list
    JunkPage page;
    page.setJunk(&model);
    QAbstractItemModelTester t1(page.blocked(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester t2(page.unchecked(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester t3(page.reviewCategories(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    waitForRows(page);

    // Only logs has a row to show: blocked holds nothing but blocked items, and unread and empty
    // have no items.
    EXPECT_EQ(page.routine()->count(), 1);
    EXPECT_EQ(page.reviewCategories()->count(), 1);
    // 10 + 20; the 7 bytes of the owned item are not counted while its application runs.
    EXPECT_EQ(page.routineDetail(), QStringLiteral("2 items · ") + formatBytes(30));
    // 250 kept items and the one whose owner runs; 200 are shown, so 51 remain for the text.
    EXPECT_EQ(page.blocked()->count(), 251);
    EXPECT_EQ(page.blocked()->rowCount(), 200);
    EXPECT_EQ(page.blocked()->moreText(), QStringLiteral("51 more"));
    EXPECT_EQ(page.blocked()->index(0).data(JunkBlockedList::ReasonRole).toString(),
              QStringLiteral("Busy is running — quit it first"));
    // One category with two locations in it: the row count and the detail count different things.
    EXPECT_EQ(page.unchecked()->count(), 1);
    EXPECT_EQ(page.uncheckedDetail(), QStringLiteral("2 locations"));
    // Neither unread, which has locations that were not checked, nor blocked, which did find
    // items, may be named here.
    EXPECT_EQ(page.nothingFound(), QStringLiteral("Nothing found in: empty"));
    EXPECT_EQ(page.barNote(), QString());

    // The search hides three selected items: the note counts them, and they
    // stay in the plan.
    page.setQuery(QStringLiteral("alpha"));
    // These are beta, owned and gamma. The owned one is counted although it was on no card even
    // before the search.
    EXPECT_EQ(page.hiddenSelected(), 3);
    EXPECT_EQ(page.barNote(), QStringLiteral("3 selected items hidden by search will still be processed"));
    // Hiding a row must not change what is processed: alpha and the three hidden items are all in
    // the plan.
    EXPECT_EQ(page.plan().allItems().size(), 4);
    EXPECT_EQ(page.blocked()->count(), 251); // the blocked list ignores the search

    page.setQuery(QStringLiteral("no such thing"));
    EXPECT_TRUE(page.noMatch());
    EXPECT_EQ(page.routine()->count(), 0);

    // Only the running owner's item selected: everything will be skipped.
    page.setQuery(QString());
    model.clearSelection();
    // Item 2 of category 0 is the one owned by Busy.
    page.setItemSelected(0, 2, true);
    EXPECT_EQ(page.barNote(), QStringLiteral("Everything selected will be skipped — see Can't Process Now"));
    // A review would open with nothing it could process.
    EXPECT_FALSE(page.reviewEnabled());
    EXPECT_EQ(page.status()->title(), QStringLiteral("Some Items Will Be Skipped"));
    EXPECT_EQ(page.status()->detail(), QStringLiteral("Busy is running; skip 1 item and continue with the rest."));
}

TEST_F(JunkPageTest, FocusRequestOpensTheCardAndClearsTheSearch)
{
    JunkModel model;
    JunkModelTestAccess::setCategories(model,
                                       {category("logs", {item("/x/a", 1)}), category("dev", {item("/x/b", 1)}, true)});
    JunkPage page;
    page.setJunk(&model);
    page.setQuery(QStringLiteral("zzz"));
    QSignalSpy scroll(&page, &JunkPage::scrollRequested);
    // "review" is not the id of a category here but stands for the whole section; the page settles
    // on dev, the one card in it.
    model.requestFocus(QStringLiteral("review"));
    // The request is answered later through the event loop, so the signal has to be waited for.
    ASSERT_TRUE(scroll.wait(2000));
    EXPECT_EQ(scroll.first().first().toString(), QStringLiteral("review"));
    // With "zzz" still in the search the card would be hidden and there would be nothing to scroll
    // to.
    EXPECT_EQ(page.query(), QString());
    EXPECT_EQ(page.focusTarget(), QStringLiteral("dev"));
    // Taken back once served, so that it is not answered a second time.
    EXPECT_TRUE(model.focus().isEmpty());

    model.requestFocus(QStringLiteral("logs"));
    ASSERT_TRUE(scroll.wait(2000));
    // Asking for a single card also opens it, and the open state is kept in the model.
    EXPECT_TRUE(model.categories()[0].expanded);
    EXPECT_EQ(page.focusTarget(), QStringLiteral("logs"));
}

// ---- Review sheet ---------------------------------------------------------

TEST_F(JunkPageTest, ReviewWithEveryFileChangedLeavesNothingToProcess)
{
    // Takes the place of the check on disk: it returns the paths of the items that changed, here
    // all of them.
    const auto everyFileChanged = [](const QList<FileItem> &items) {
        QSet<QString> all;
        for (const FileItem &i : items)
            all.insert(i.url);
        return all;
    };
    JunkModel model;
    JunkModelTestAccess::setCategories(model, {category("logs", {item("/x/a", 1, true), item("/x/b", 2, true)})});
    JunkPage page;
    // Set before the review opens, because opening starts the check.
    page.setChangeCheck(everyFileChanged);
    page.setJunk(&model);
    page.openReview();
    JunkReviewSession *review = page.review();
    ASSERT_NE(review, nullptr);
    // While the check runs nothing may be confirmed, for the plan may still shrink.
    EXPECT_TRUE(review->checking());
    EXPECT_FALSE(review->confirmEnabled());
    EXPECT_EQ(review->subtitle(), QStringLiteral("Making sure nothing changed…"));

    // Connecting after openReview misses nothing: the result is delivered by the event loop, which
    // first runs in the wait below.
    QSignalSpy changed(review, &JunkReviewSession::changed);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(review->checking());
    EXPECT_TRUE(review->nothingLeft());
    EXPECT_EQ(review->nothingLeftText(), QStringLiteral("Nothing left to process."));
    EXPECT_FALSE(review->confirmEnabled());
    const QVariantList sections = review->sections();
    // Both items moved to the skipped section, and a section left without items is not listed.
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].toMap()[QStringLiteral("key")].toString(), QStringLiteral("skipped"));
    EXPECT_EQ(sections[0].toMap()[QStringLiteral("count")].toInt(), 2);
    // A section's rows are filled in only while it is open, so it has to be opened before they are
    // read.
    review->toggleSection(JunkReviewSession::SkippedSection);
    const QVariantMap row = review->sections()[0].toMap()[QStringLiteral("rows")].toList()[0].toMap();
    EXPECT_EQ(row[QStringLiteral("reason")].toString(),
              QStringLiteral("File changed since scan — skipped; rescan and review again"));
}

TEST_F(JunkPageTest, ReviewLeavingOutTheTrashSectionSwitchesTheTitle)
{
    // Real files, as this test goes through with the deletion.
    const QString t1 = home.makeFile(QStringLiteral("Library/Logs/t1.log"), 1);
    const QString t2 = home.makeFile(QStringLiteral("Library/Logs/t2.log"), 1);
    const QString p1 = home.makeFile(QStringLiteral("Library/Caches/p/p1.bin"), 1);
    JunkModel model;
    // The scan after the clean-up finds nothing more.
    std::atomic<int> rescans = 0;
    // Counting the calls lets the test tell a rescan that took place from one that has not begun.
    model.setCategoryScan([&rescans] {
        ++rescans;
        return QList<JunkCategory>();
    });
    JunkModelTestAccess::setCategories(model, {category("logs", {item(t1, 1, true), item(t2, 1, true)}),
                                               category("trash", {item(p1, 1, true)}, false, true)});
    JunkPage page;
    page.setChangeCheck([](const QList<FileItem> &) { return QSet<QString>(); });
    page.setJunk(&model);
    page.openReview();
    JunkReviewSession *review = page.review();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(QSignalSpy(review, &JunkReviewSession::changed).wait(5000));

    // p1 comes from a category that is always permanent, t1 and t2 go to the Trash: hence 1 and 2.
    EXPECT_EQ(review->confirmTitle(), QStringLiteral("Delete 1 permanently, trash 2"));
    EXPECT_TRUE(review->mixedNotice());
    EXPECT_EQ(review->tone(), JunkReviewSession::Danger);
    // With a permanent deletion in the plan, confirming must be a deliberate choice and not the
    // default button.
    EXPECT_FALSE(review->confirmIsDefault());
    // Leaving out both files empties the Trash section, and the title loses its second part.
    review->leaveOut(t1);
    review->leaveOut(t2);
    EXPECT_EQ(review->confirmTitle(), QStringLiteral("Delete 1 Permanently"));
    EXPECT_FALSE(review->mixedNotice());
    EXPECT_EQ(review->sections().size(), 1);

    // Read now, because the page gives up the session once it is confirmed.
    const QUuid id = review->plan().id;
    review->confirm();
    EXPECT_EQ(page.review(), nullptr); // the sheet closes first
    EXPECT_FALSE(model.cleaning());    // and the clean-up starts after it
    // The model runs exactly the confirmed plan, then scans again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.consumedPlans().contains(id); }, 30000));
    // Neither flag tells that the rescan took place, as both are also false when the model is
    // idle; the counter does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rescans > 0 && !model.cleaning() && !model.scanning(); }, 30000));
    EXPECT_FALSE(QFile::exists(p1));
    // The files left out in the sheet are still where they were.
    EXPECT_TRUE(QFile::exists(t1));
    EXPECT_TRUE(QFile::exists(t2));
}

TEST_F(JunkPageTest, ReviewSectionShowsAtMost300Rows)
{
    QList<FileItem> items;
    // One more than the limit, which makes the text about the rest appear.
    for (int i = 0; i < 301; ++i)
        items << item(QStringLiteral("/x/f%1").arg(i), 1, true);
    JunkReviewSession review(JunkDeletionPlan::fromCategories({category("c", items)}, DeleteMode::trash), nullptr);
    // Reports the check as done with no changed file, since there is no page here to run it.
    review.applyChanged({});
    review.toggleSection(JunkReviewSession::TrashSection);
    EXPECT_EQ(review.openSection(), JunkReviewSession::TrashSection);
    const QVariantMap trash = review.sections()[0].toMap();
    EXPECT_EQ(trash[QStringLiteral("rows")].toList().size(), 300);
    EXPECT_EQ(trash[QStringLiteral("moreText")].toString(), QStringLiteral("1 more — see the cleaner page"));
    // A second toggle closes the section, and its rows go with it.
    review.toggleSection(JunkReviewSession::TrashSection);
    EXPECT_EQ(review.openSection(), JunkReviewSession::NoSection);
    EXPECT_TRUE(review.sections()[0].toMap()[QStringLiteral("rows")].toList().isEmpty());
}

// The Full Disk Access link opens the settings pane and a row's reveal shows
// the file, both straight through the platform layer; a system without the
// settings pane is said so in one line.
TEST_F(JunkPageTest, FullDiskAccessAndRevealGoToThePlatform)
{
    // openURL is const in the interface, so the list it fills is mutable. Returning false plays a
    // system on which the settings pane cannot be opened.
    struct RecordingWorkspace : platform::Workspace
    {
        bool openURL(const QUrl &url) const override
        {
            opened << url;
            return false;
        }
        mutable QList<QUrl> opened;
    } workspace;
    QStringList revealed;
    // Both hooks are global and refer to locals of this test, so they are taken out again before
    // those locals go away.
    platform::Workspace::install(&workspace);
    platform::setRevealHandler([&](const QString &path) { revealed << path; });

    JunkPage page;
    EXPECT_TRUE(page.accessNote().isEmpty());
    page.openFullDiskAccess();
    // The refused URL is what makes the page show its note, which was empty before.
    EXPECT_EQ(page.accessNote(), FS::fullDiskAccessSettingsMissing());
    page.reveal(QStringLiteral("/x/a"));
    platform::Workspace::install(nullptr);
    platform::setRevealHandler({});

    EXPECT_EQ(
        workspace.opened,
        QList<QUrl>{QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"))});
    EXPECT_EQ(revealed, QStringList{QStringLiteral("/x/a")});
}

// ---- Status card ----------------------------------------------------------

TEST_F(JunkPageTest, RestoreAsksForTheLastRecordUntilItComesBack)
{
    const QUuid recordID = QUuid::createUuid();
    JunkModel model;
    FeedbackSpy undo(&model, Feedback::Kind::undo);
    // The undos the page started (an ended undo carries its message).
    const auto asked = [&undo] {
        QList<QUuid> started;
        // A row holds the record's id and then the message; an invalid message marks an undo that
        // has only been asked for.
        for (const QList<QVariant> &row : undo)
            if (!row.at(1).isValid())
                started << row.first().value<QUuid>();
        return started;
    };
    RemoveResult result;
    result.removed = {QStringLiteral("/x/a")};
    result.freed = 4096;
    // Equal to freed, so the whole run went to the Trash and the detail has no part about
    // reclaimed space.
    result.trashedBytes = 4096;
    JunkModelTestAccess::setLastClean(model, recordID, 4096, result);
    JunkPage page;
    page.setJunk(&model);
    JunkStatusCard *card = page.status();
    EXPECT_TRUE(card->visible());
    EXPECT_EQ(card->title(), QStringLiteral("Cleanup Complete"));
    EXPECT_EQ(card->detail(), QStringLiteral("1 completed · ") + formatBytes(4096) + QStringLiteral(" in Trash"));
    ASSERT_TRUE(card->canRestore());

    card->restore(); // nothing has come back yet: the result stays
    // restore only sends out the request; the card changes when recordRestored reports that the
    // record has come back.
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked().first(), recordID);
    EXPECT_TRUE(card->canRestore());

    model.recordRestored(QUuid::createUuid()); // another record: ignored
    EXPECT_TRUE(card->canRestore());
    model.recordRestored(recordID);
    EXPECT_FALSE(card->canRestore());
    EXPECT_FALSE(model.lastCleanupResult().has_value());
    EXPECT_FALSE(card->visible());
    card->restore(); // nothing left to ask for
    // Still 1: the call made after the record came back sent nothing.
    EXPECT_EQ(asked().size(), 1);
}

// Restoring a clean-up that left a failure keeps the failure listed, but the
// card has no result to tell any more and no running application to name:
// its line stays empty rather than "is running; skip 0 items".
TEST_F(JunkPageTest, RestoredCleanupWithAFailureNamesNoRunningApplication)
{
    const struct
    {
        const char *language;
        const char *title;
    } cases[] = {{"en", "Cleanup Incomplete"}, {"zh", "清理未完成"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        const QUuid recordID = QUuid::createUuid();
        JunkModel model;
        RemoveResult partial;
        partial.removed = {QStringLiteral("/x/a")};
        partial.failed = {{QStringLiteral("/x/b"), QStringLiteral("The item is locked and can't be removed")}};
        partial.freed = partial.trashedBytes = 4096;
        JunkModelTestAccess::setLastClean(model, recordID, 4096, partial);
        CleanupFailure failure;
        failure.url = QStringLiteral("/x/b");
        failure.reason = partial.failed.first().second;
        // The model keeps the failures apart from the result, so they remain when recordRestored
        // drops the result.
        JunkModelTestAccess::setCleanupFailures(model, {failure});
        JunkPage page;
        page.setJunk(&model);
        JunkStatusCard *card = page.status();
        // Makes sure there was a text to lose, or the empty detail further down would prove
        // nothing.
        ASSERT_FALSE(card->detail().isEmpty());

        model.recordRestored(recordID);
        ASSERT_FALSE(model.lastCleanupResult().has_value());
        EXPECT_TRUE(card->visible());
        // The title still follows the failure, even with the result gone.
        EXPECT_EQ(card->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(card->failureRows().size(), 1);
        EXPECT_EQ(card->detail(), QString());
    }
}

// The card shows what the run did, never a success for a run that did nothing.
TEST_F(JunkPageTest, StatusShowsTheResultsOwnOutcome)
{
    RemoveResult none;
    RemoveResult gone;
    // The path is in both lists: it counts as removed but was missing already, so the run did
    // nothing to it.
    gone.removed = gone.missing = {QStringLiteral("/x/a")};
    RemoveResult failedOnly;
    failedOnly.failed = {{QStringLiteral("/x/b"), QStringLiteral("Protected path")}};
    RemoveResult partial = failedOnly;
    partial.removed = {QStringLiteral("/x/a")};
    RemoveResult done;
    done.removed = {QStringLiteral("/x/a")};
    // The outcome is "done" only if something was really removed and nothing failed. "all failed"
    // is still "none", as nothing was cleaned, yet it warns.
    const struct
    {
        const char *name;
        RemoveResult result;
        QString outcome, title;
        bool warns;
    } cases[] = {
        {"nothing to do", none, "none", "Nothing Cleaned", false},
        {"already gone", gone, "none", "Nothing Cleaned", false},
        {"all failed", failedOnly, "none", "Nothing Cleaned", true},
        {"partial", partial, "partial", "Cleanup Incomplete", true},
        {"done", done, "done", "Cleanup Complete", false},
    };
    for (const auto &c : cases) {
        JunkModel model;
        JunkPage page;
        page.setJunk(&model);
        JunkModelTestAccess::setLastCleanupResult(model, c.result);
        // The failures are handed to the model a second time, in the form in which the card lists
        // them.
        QList<CleanupFailure> failures;
        for (const auto &[path, reason] : c.result.failed) {
            CleanupFailure failure;
            failure.url = path;
            failure.reason = reason;
            failures << failure;
        }
        JunkModelTestAccess::setCleanupFailures(model, failures);
        // Brings the card up to date at once instead of waiting for the event loop.
        page.refresh();
        EXPECT_TRUE(page.status()->visible()) << c.name;
        EXPECT_EQ(page.status()->outcome(), c.outcome) << c.name;
        EXPECT_EQ(page.status()->title(), c.title) << c.name;
        EXPECT_EQ(page.status()->warns(), c.warns) << c.name;
    }
}

// A clean-up with nothing left to act on shows for as long as the window's
// clean-up feedback, then its card goes; failures stay until dealt with.
TEST_F(JunkPageTest, CompletedCleanupCardClearsLikeTheFeedback)
{
    // Time moves only by advance, so the limit can be met to the millisecond without waiting.
    ManualClock clock;
    Clock::install(&clock);
    RemoveResult done;
    done.removed = {QStringLiteral("/x/a")};
    RemoveResult partial = done;
    partial.failed = {{QStringLiteral("/x/b"), QStringLiteral("Protected path")}};
    const struct
    {
        const char *name;
        RemoveResult result;
        bool staysAfterwards;
    } cases[] = {{"done", done, false}, {"partial", partial, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        JunkModel model;
        JunkPage page;
        page.setJunk(&model);
        JunkModelTestAccess::setLastCleanupResult(model, c.result);
        QList<CleanupFailure> failures;
        for (const auto &[path, reason] : c.result.failed) {
            CleanupFailure failure;
            failure.url = path;
            failure.reason = reason;
            failures << failure;
        }
        JunkModelTestAccess::setCleanupFailures(model, failures);
        // Sent by hand, as no clean-up runs here; the card's time on show is counted from it.
        emit model.feedback(Feedback::cleanup(c.result));
        page.refresh();
        JunkStatusCard *card = page.status();
        EXPECT_TRUE(card->visible());
        // One millisecond short of the limit, and then exactly on it: a finished card must go at
        // shownMs and not before.
        clock.advance(JunkStatusCard::shownMs - 1);
        // The timer is checked by hand, since the event loop does not run in this test.
        card->settleTimer().check();
        EXPECT_TRUE(card->visible());
        clock.advance(1);
        card->settleTimer().check();
        EXPECT_EQ(card->visible(), c.staysAfterwards);
        // The next clean-up shows afresh.
        emit model.feedback(Feedback::cleanup(c.result));
        // Holds for "done" as well, whose card had gone a moment ago.
        EXPECT_TRUE(card->visible());
    }
    // Taken out before clock, a local of this test, is destroyed.
    Clock::install(nullptr);
}

// The card names what went to the Trash and what was deleted for good, both
// when a run did both.
TEST_F(JunkPageTest, StatusDetailReportsFreedSpaceOrNone)
{
    JunkModel model;
    JunkPage page;
    page.setJunk(&model);
    // What is reclaimed is freed minus trashed: 6144 - 4096 = 2048 in the last case. A part that
    // comes to zero is left out, and if both do, the text says that no space was reclaimed.
    const struct
    {
        qint64 freed;
        qint64 trashed;
        QString detail;
    } cases[] = {
        {2048, 0, QStringLiteral("1 completed · ") + formatBytes(2048) + QStringLiteral(" reclaimed")},
        {0, 0, QStringLiteral("1 completed · No space reclaimed")},
        {4096, 4096, QStringLiteral("1 completed · ") + formatBytes(4096) + QStringLiteral(" in Trash")},
        {6144, 4096,
         QStringLiteral("1 completed · ") + formatBytes(4096) + QStringLiteral(" in Trash · ") + formatBytes(2048)
             + QStringLiteral(" reclaimed")},
    };
    // One page serves all the cases, so each result also has to replace the text of the one
    // before.
    for (const auto &c : cases) {
        RemoveResult result;
        result.removed = {QStringLiteral("/x/a")};
        result.freed = c.freed;
        result.trashedBytes = c.trashed;
        JunkModelTestAccess::setLastCleanupResult(model, result);
        page.refresh();
        EXPECT_EQ(page.status()->detail(), c.detail) << c.freed << " " << c.trashed;
    }
}

// A failed file whose name holds line breaks is listed on one line each, its
// breaks shown as "⏎"; revealing it still uses the real path.
TEST_F(JunkPageTest, FailureRowsShowANameWithBreaksOnOneLine)
{
    JunkModel model;
    JunkPage page;
    page.setJunk(&model);
    // Holds a lone line feed in the folder and a carriage return with a line feed in the file
    // name.
    const QString path = QStringLiteral("/x/Line\nFolder/a\r\nb.log");
    RemoveResult failed;
    failed.failed = {{path, QStringLiteral("Protected path")}};
    JunkModelTestAccess::setLastCleanupResult(model, failed);
    CleanupFailure failure;
    failure.url = path;
    failure.reason = QStringLiteral("Protected path");
    JunkModelTestAccess::setCleanupFailures(model, {failure});
    page.refresh();
    const QVariantList rows = page.status()->failureRows();
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap row = rows.first().toMap();
    // The carriage return and line feed together give one symbol, not two.
    EXPECT_EQ(row.value("name").toString(), QStringLiteral("a\u23CEb.log"));
    EXPECT_EQ(row.value("path").toString(), path);
}

// A category whose every find is kept in an earlier one (the same path found
// by both) found something: it is not listed as having found nothing.
TEST_F(JunkPageTest, ACategoryMergedIntoAnotherIsNotNothingFound)
{
    // Used by two of the categories below, so one of the two finds has to give way.
    const QString tool = home.filePath(".cache/org.removed.Tool");
    const struct
    {
        const char *language;
        QString nothingFound;
    } cases[] = {
        {"en", QStringLiteral("Nothing found in: empty")},
        {"zh", QStringLiteral("empty：没有发现")},
    };
    for (const auto &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        JunkModel model;
        // assemble merges the repeats: leftovers loses its only item to userCache, which comes
        // first, and still must not be named beside the category that was empty from the start.
        JunkModelTestAccess::setCategories(
            model, JunkScanner::assemble({category("userCache", {item(tool, 10, true)}),
                                          category("leftovers", {item(tool, 10, true)}), category("empty", {})}));
        JunkPage page;
        page.setJunk(&model);
        waitForRows(page);
        EXPECT_EQ(page.nothingFound(), c.nothingFound) << c.language;
    }
}

// A result shown while the language changes takes the new language's
// category texts at once, with the ticks the user made kept.
// The time of the scan in the page's line is written in the page's language,
// whatever the system's locale says.
TEST_F(JunkPageTest, ScanTimeIsWrittenInThePagesLanguage)
{
    JunkModel model;
    JunkModelTestAccess::setCategories(model, {category(QStringLiteral("userCache"), {item("/a", 10)})});
    JunkModelTestAccess::setScannedOnce(model, true);
    // Given in local time, so the hour to be shown is 17 in whatever zone the test runs.
    CleaningSettings::lastJunkScan.set(QDateTime(QDate(2026, 3, 2), QTime(17, 27), Qt::LocalTime));
    JunkPage page;
    page.setJunk(&model);
    // In the first two cases the system's locale is the opposite of the page's language, so a time
    // written by the system's rules would give a different start.
    const struct
    {
        const char *lang;
        QLocale system;
        QString start;
    } cases[] = {
        {"en", QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("Scanned 5:27 PM · ")},
        {"zh", QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("17:27 扫描 · ")},
        {"en", QLocale::c(), QStringLiteral("Scanned 5:27 PM · ")},
    };
    // A default-constructed QLocale is the current default, kept here to be put back at the end.
    const QLocale systemLocale;
    for (const auto &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.lang));
        QLocale::setDefault(c.system);
        // Only the start is compared, as the rest of the line is not about the time.
        EXPECT_TRUE(page.subtitle().startsWith(c.start)) << page.subtitle().toStdString();
    }
    QLocale::setDefault(systemLocale);
}

// Builds a result in one language, ticks an item, switches the language and reads the texts again
// with no scan in between. Both directions are tried, since stored titles, notes and failure
// reasons have to change either way.
TEST_F(JunkPageTest, CategoryTextsFollowALanguageChangeWithoutARescan)
{
    const struct
    {
        const char *from;
        const char *to;
        QString userCacheTitle;
        QString userCacheSubtitle;
        QString installersTitle;
        QString nothingFound;
        QString note;
        QString failure; // what a clean-up left on an item it could not remove
    } cases[] = {
        {"en", "zh", QStringLiteral("用户缓存"), QStringLiteral("应用产生的临时缓存，删除后会自动重建"),
         QStringLiteral("安装包与系统安装器"), QStringLiteral("浏览器缓存、废纸篓：没有发现"),
         QStringLiteral("需要管理员权限"), QStringLiteral("文件有变化，已跳过；请重新扫描后再核对")},
        {"zh", "en", QStringLiteral("User Caches"), QStringLiteral("Temporary app caches, rebuilt automatically"),
         QStringLiteral("Installers"), QStringLiteral("Nothing found in: Browser Caches, Trash"),
         QStringLiteral("Needs admin"), QStringLiteral("File changed since scan — skipped; rescan and review again")},
    };
    for (const auto &c : cases) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.from));
        // The categories as a scan in the first language makes them.
        QHash<QString, JunkScanner::Spec> specs;
        // Keyed by id, so the categories below do not depend on the order of the specs.
        for (const JunkScanner::Spec &spec : JunkScanner::baseSpecs())
            specs.insert(spec.id, spec);
        // annotate fills in the texts from the spec in the language now set; the items are added
        // by hand.
        JunkCategory userCache = JunkScanner::annotate(specs.value("userCache"), {});
        userCache.items = {item(home.filePath(".cache/a"), 10, true), item(home.filePath(".cache/b"), 5)};
        userCache.items[1].note = JunkCategoryTexts::note(JunkCategoryTexts::Note::needsAdmin);
        userCache.items << item(home.filePath(".cache/c"), 3);
        // Stored as finished text in the first language, and the row still has to show it in the
        // second one later.
        userCache.items[2].note = DeletionEngine::changedText();
        const DeepScanner::CategoryRow &row = DeepScanner::categoryTable().at(DeepScanner::installers);
        JunkCategory installers;
        installers.id = row.id;
        installers.review = row.review;
        // Picked now, so the stored title is in the first language, as with userCache.
        installers.title = Lang::pick(row.titleZh, row.titleEn);
        installers.subtitle = Lang::pick(row.subtitleZh, row.subtitleEn);
        installers.items = {item(home.filePath("Downloads/x.pkg"), 10)};
        JunkModel model;
        // browser and trash have no items and so end up in the line of categories that found
        // nothing.
        JunkModelTestAccess::setCategories(model, {userCache, JunkScanner::annotate(specs.value("browser"), {}),
                                                   JunkScanner::annotate(specs.value("trash"), {}), installers});
        CleanupFailure failure;
        failure.url = home.filePath(".cache/c");
        failure.reason = DeletionEngine::changedText();
        JunkModelTestAccess::setCleanupFailures(model, {failure});
        JunkPage page;
        page.setJunk(&model);
        QAbstractItemModelTester tester(page.routine(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        waitForRows(page);
        model.setItemSelected(0, 1, true); // the user's own tick

        // No refresh or scan follows before the checks: the change of the setting has to reach the
        // page by itself.
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.to));
        const QModelIndex card = page.routine()->index(0);
        EXPECT_EQ(card.data(JunkCategoryList::TitleRole).toString(), c.userCacheTitle) << c.to;
        EXPECT_EQ(card.data(JunkCategoryList::SubtitleRole).toString(), c.userCacheSubtitle) << c.to;
        EXPECT_EQ(page.reviewCategories()->index(0).data(JunkCategoryList::TitleRole).toString(), c.installersTitle)
            << c.to;
        EXPECT_EQ(page.nothingFound(), c.nothingFound) << c.to;
        // The item selected from the start and the one ticked above; new texts must not reset
        // either.
        EXPECT_EQ(card.data(JunkCategoryList::SelectedCountRole).toInt(), 2) << c.to;
        JunkCardRows rows;
        rows.setPage(&page);
        rows.setCategoryIndex(0);
        // Sizes of 10, 5 and 3 keep the rows in the order of the items, so row 1 has the admin
        // note and row 2 the one about the changed file.
        EXPECT_EQ(rows.index(1).data(JunkCardRows::NoteRole).toString(), c.note) << c.to;
        EXPECT_EQ(rows.index(2).data(JunkCardRows::NoteRole).toString(), c.failure) << c.to;
        // The card's list of failures holds its own copy of the reason, so it is checked apart
        // from the note on the item's row.
        ASSERT_EQ(page.status()->failureRows().size(), 1);
        EXPECT_EQ(page.status()->failureRows().first().toMap().value(QStringLiteral("reason")).toString(), c.failure)
            << c.to;
    }
}
