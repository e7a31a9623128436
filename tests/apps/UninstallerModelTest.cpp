// The uninstaller model on a small fixture home: the scan of one
// application's files, the mode rules, the confirmation request and its
// guards, the removal through the deletion engine, the queue and the list.
#include "apps/UninstallerModel.h"
#include "apps/UninstallerItems.h"
#include "apps/UninstallerModelTestAccess.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/TempHome.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Mode = UninstallerModel::Mode;
using Phase = UninstallerModel::Phase;

// What the fake application control answers, changeable during a test.
struct Control
{
    // Held through shared pointers so that the functions handed to the model and the test see the
    // same values. They are atomic, so a read from another thread is well defined.
    std::shared_ptr<std::atomic<bool>> running = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> quits = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<int>> quitCalls = std::make_shared<std::atomic<int>>(0);

    UninstallAppControl make() const
    {
        UninstallAppControl control;
        // Local copies let the lambdas capture the pointers by value. Capturing the members would
        // capture `this` and tie the functions to the lifetime of this Control.
        auto r = running;
        auto q = quits;
        auto calls = quitCalls;
        control.isRunning = [r](const QString &) { return r->load(); };
        control.quit = [r, q, calls](const QString &) {
            ++*calls;
            // A successful quit clears `running` before the future is handed out, so a later
            // isRunning() already answers false. A refusal leaves `running` as it was, and the
            // future carries false.
            if (q->load())
                r->store(false);
            return QtFuture::makeReadyFuture(q->load());
        };
        return control;
    }
};

// Gives each test a fresh home, fake process list, application control and model. Members are
// built in the order they are declared and destroyed in reverse, so the model comes last and goes
// first, while everything it relies on still exists. Tests change the world through `control` and
// `home`, then drive the model from openInUninstaller() through prepareReview() to execute().
class UninstallerModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Several tests compare whole messages, so the language is fixed to English.
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        model.setOwnBundleIdentifier([] { return std::optional<QString>(QStringLiteral("com.vesk.app")); });
        // A fixed answer in place of the machine's own applications. Foo and Bar count as
        // installed; com.vendor.gone, used further down, does not.
        model.setInstalledIDs([] {
            return QSet<QString>{QStringLiteral("com.vendor.foo"), QStringLiteral("com.vendor.bar")};
        });
    }
    void TearDown() override
    {
        // These settings are shared by the whole process. A "permanent" left behind by one test
        // would make a later one delete for good where it expects the Trash.
        Defaults::shared().remove(QStringLiteral("language"));
        Defaults::shared().remove(QStringLiteral("deleteMode"));
    }

    // An application bundle under the fixture's /Applications.
    QString makeApp(const QString &name, const QString &bundleID)
    {
        // The bundle is written below the fixture's system root, but the path returned at the end
        // is the plain one, such as /Applications/Foo.app. The model works with the plain path; to
        // look at the disk, a test passes it through home.systemPath() first.
        const QString path = home.systemPath(QStringLiteral("/Applications/%1.app").arg(name));
        QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
        QFile plist(path + QStringLiteral("/Contents/Info.plist"));
        // A non-fatal check, since the fatal ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_TRUE(plist.open(QIODevice::WriteOnly));
        plist.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                   "<key>CFBundleIdentifier</key><string>%1</string>"
                                   "<key>CFBundleName</key><string>%2</string>"
                                   "<key>CFBundleExecutable</key><string>run</string>"
                                   "</dict></plist>\n")
                        .arg(bundleID, name)
                        .toUtf8());
        // Both files must be complete before a scan reads them: the plist is flushed here, the
        // binary when its QFile goes out of scope.
        plist.close();
        QFile binary(path + QStringLiteral("/Contents/MacOS/run"));
        EXPECT_TRUE(binary.open(QIODevice::WriteOnly));
        binary.write(QByteArray(4096, 'x'));
        return QStringLiteral("/Applications/%1.app").arg(name);
    }

    // Foo with a cache, preferences and a launch agent.
    QString makeFoo()
    {
        // The names of all three files start with the bundle identifier, which links them to Foo.
        // Tests that loop over cases call this again to restore what the previous case removed.
        home.makeFile(QStringLiteral("Library/Caches/com.vendor.foo/blob"), 8192);
        home.makeFile(QStringLiteral("Library/Preferences/com.vendor.foo.plist"), 100);
        home.makeFile(QStringLiteral("Library/LaunchAgents/com.vendor.foo.agent.plist"), 100);
        return makeApp(QStringLiteral("Foo"), QStringLiteral("com.vendor.foo"));
    }

    bool waitForPhase(Phase phase)
    {
        // Runs the event loop while it waits, so results from background work can be delivered.
        // Gives false after ten seconds.
        return QTest::qWaitFor([&] { return model.phase() == phase; }, 10000);
    }

    // Opens `path` and waits for its review.
    void review(const QString &path, Mode mode = Mode::uninstall)
    {
        model.openInUninstaller(path, mode);
        // A failure here ends this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_TRUE(waitForPhase(Phase::review));
    }

    static FileItem item(const QString &url, ItemKind kind, bool selected, const char *note = nullptr)
    {
        FileItem i;
        i.url = url;
        i.kind = kind;
        i.selected = selected;
        i.size = 10;
        // The note is what makes an item a flagged one in the selection tests; without it the
        // field keeps its default. It is read as UTF-8 because the text may hold a dash or other
        // non-ASCII characters.
        if (note)
            i.note = QString::fromUtf8(note);
        return i;
    }

    TempHome home;
    // The engine asks for running owners: never the machine's own processes,
    // where another test may run a program of the same identifier.
    FakeRunningApps runningApps;
    // Must stay above `model`, whose initializer calls make() on it.
    Control control;
    UninstallerModel model{control.make()};
};

} // namespace

TEST_F(UninstallerModelTest, ScanFindsTheFilesAndFeedsTheRows)
{
    // Attached before the scan, so it watches the rows arrive as well as the later selection
    // changes. In Fatal mode a broken rule of the item model stops the run at that point.
    QAbstractItemModelTester tester(model.itemList(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString foo = makeFoo();
    review(foo);
    EXPECT_EQ(model.itemsOwner(), foo);
    const QList<ItemKind> groups = model.itemGroups();
    // One group for each thing makeFoo() creates, with the application itself first.
    EXPECT_EQ(groups, (QList<ItemKind>{ItemKind::app, ItemKind::cache, ItemKind::preferences, ItemKind::launchItem}));
    EXPECT_EQ(model.itemList()->rowCount(), model.items().size());
    EXPECT_GT(model.target()->size, 0);

    // A row follows the model's selection.
    const QModelIndex first = model.itemList()->index(0);
    // The index is taken once and read after both changes, so the row has to report the model's
    // current state rather than a value copied at the scan.
    model.setItemSelected(0, false);
    EXPECT_FALSE(first.data(UninstallerItems::SelectedRole).toBool());
    model.setItemSelected(0, true);
    EXPECT_TRUE(first.data(UninstallerItems::SelectedRole).toBool());
}

// A scan belongs to the application that was open when it began. Its result must be dropped if
// another one has taken over by the time it arrives.
TEST_F(UninstallerModelTest, AnotherApplicationOpenedDuringAScanWins)
{
    const QString foo = makeFoo();
    home.makeFile(QStringLiteral("Library/Caches/com.vendor.bar/x"), 10);
    const QString bar = makeApp(QStringLiteral("Bar"), QStringLiteral("com.vendor.bar"));
    model.openInUninstaller(foo, Mode::uninstall);
    // Follows the first call directly, without waiting for its review, so Foo's scan is superseded
    // by Bar's.
    model.openInUninstaller(bar, Mode::uninstall);
    ASSERT_TRUE(waitForPhase(Phase::review));
    // Let the first scan's result arrive too.
    ASSERT_TRUE(awaitQuiet());
    EXPECT_EQ(model.target()->url, bar);
    EXPECT_EQ(model.itemsOwner(), bar);
    // Ignoring case covers both the bundle, Foo.app, and the files named after com.vendor.foo.
    for (const FileItem &i : model.items())
        EXPECT_FALSE(i.url.contains(QStringLiteral("foo"), Qt::CaseInsensitive)) << i.url.toStdString();
}

TEST_F(UninstallerModelTest, ModesSetTheirDefaultsAndResetNeverAsksForTheApplication)
{
    const QString foo = makeFoo();
    review(foo);
    // Everything is ticked first, so whatever is unticked afterwards was unticked by the change of
    // mode.
    model.setAllSelected(true);
    for (int i = 0; i < model.items().size(); ++i)
        model.setItemSelected(i, true);
    // True stands for reset, false for uninstall, as the mode of the request below shows.
    model.setMode(true);
    for (const FileItem &i : model.items()) {
        const bool locked = UninstallerModel::lockedInReset(i.kind);
        EXPECT_EQ(i.selected, !locked) << i.url.toStdString();
    }
    // Ticked again by hand: the request still leaves them out.
    for (int i = 0; i < model.items().size(); ++i)
        model.setItemSelected(i, true);
    // The ticks alone don't decide what goes into a request. prepareReview() drops the kinds
    // locked in reset, so even a hand-ticked application bundle can't get through.
    const std::optional<UninstallerModel::Review> request = awaitResult(model.prepareReview());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->mode, Mode::reset);
    EXPECT_FALSE(request->items.isEmpty());
    for (const FileItem &i : request->items)
        EXPECT_FALSE(UninstallerModel::lockedInReset(i.kind)) << i.url.toStdString();
    // Back to uninstall: the locked kinds are chosen again.
    model.setMode(false);
    // The application's tick comes back through the change of mode itself, with no further
    // selection by the test.
    EXPECT_TRUE(model.groupSelected(ItemKind::app));
}

// Puts hand-made items straight into the model instead of scanning, so that flagged and locked
// items appear in known places.
TEST_F(UninstallerModelTest, SelectAllRules)
{
    AppInfo app;
    app.url = QStringLiteral("/Applications/Foo.app");
    app.name = QStringLiteral("Foo");
    // In order: the application, a plain cache, a cache flagged by its note, and a receipt, which
    // is locked in reset.
    const QList<FileItem> items = {
        item("/a/Foo.app", ItemKind::app, true),
        item("/a/cache", ItemKind::cache, false),
        item("/a/flagged", ItemKind::cache, true, "Similar name — please check"),
        item("/a/receipt", ItemKind::receipt, false),
    };
    struct Case
    {
        const char *name;
        Mode mode;
        bool on;
        QList<bool> selected;
    } cases[] = {
        {"off clears everything, flagged too", Mode::uninstall, false, {false, false, false, false}},
        {"on never ticks the flagged", Mode::uninstall, true, {true, true, true, true}},
        {"on in reset leaves locked kinds", Mode::reset, true, {true, true, true, false}},
    };
    // When turning on, the start is ticked, unticked, ticked, unticked. In uninstall mode the
    // plain cache and the receipt gain a tick, and the flagged item keeps the one it had. In reset
    // the cache alone changes: the locked application stays ticked and the locked receipt stays
    // unticked.
    for (const Case &c : cases) {
        QList<FileItem> start = items;
        start[2].selected = false;
        if (c.on)
            start[2].selected = true; // ticked by hand stays as it is
        UninstallerModelTestAccess::setReview(model, app, start, c.mode);
        model.setAllSelected(c.on);
        QList<bool> got;
        for (const FileItem &i : model.items())
            got.append(i.selected);
        EXPECT_EQ(got, c.selected) << c.name;
    }
    // Only a flagged item: nothing is eligible, no select-all control.
    UninstallerModelTestAccess::setReview(model, app, {items[2]});
    // An invalid QVariant is a third answer beside on and off: there is nothing that select-all
    // could act on.
    EXPECT_FALSE(model.selectAllState().isValid());
    // A group checkbox ticks its flagged items too.
    UninstallerModelTestAccess::setReview(model, app, items);
    // The group starts mixed, with the plain cache unticked and the flagged one ticked, and must
    // report itself as selected afterwards.
    model.setGroupSelected(int(ItemKind::cache), true);
    EXPECT_TRUE(model.groupSelected(ItemKind::cache));
}

// The running state is looked at twice, when the request is made and again when it is carried out.
// In the first case quitting is allowed, yet the removal is refused, because the request had said
// that the application was not running. Where the request did say so, the outcome depends on the
// permission and then on whether the application really quits.
TEST_F(UninstallerModelTest, RunningApplicationGuards)
{
    struct Case
    {
        const char *name;
        bool runningAtRequest;
        bool runningAtExecute;
        bool allowQuit;
        bool quits;
        Phase phase;
        const char *error; // nullptr: none
    } cases[] = {
        {"started after a request made while not running", false, true, true, true, Phase::review,
         "Save your work and quit the app, then review again."},
        {"running, quitting not allowed", true, true, false, true, Phase::review,
         "Save your work and quit the app, then review again."},
        {"running, refuses to quit", true, true, true, false, Phase::review,
         "The app did not quit. No files were removed. Quit it manually and retry."},
        {"running, quits", true, true, true, true, Phase::done, nullptr},
    };
    for (const Case &c : cases) {
        const QString foo = makeFoo();
        control.running->store(c.runningAtRequest);
        control.quits->store(c.quits);
        // Clears the message of the previous case, so that an expected empty text is a result of
        // this one.
        model.setError(std::nullopt);
        review(foo);
        const std::optional<UninstallerModel::Review> request = awaitResult(model.prepareReview());
        ASSERT_TRUE(request) << c.name;
        EXPECT_EQ(request->running, c.runningAtRequest) << c.name;
        // Changes the state between request and execution, which is the gap the first case is
        // about.
        control.running->store(c.runningAtExecute);
        awaitFinished(model.execute(*request, c.allowQuit));
        EXPECT_EQ(model.phase(), c.phase) << c.name;
        EXPECT_EQ(model.errorText(), c.error ? QString::fromUtf8(c.error) : QString()) << c.name;
        // A refusal is all or nothing: the phase goes back to review and the bundle is still on
        // disk.
        if (c.phase == Phase::review)
            EXPECT_TRUE(QFileInfo::exists(home.systemPath(foo))) << c.name;
        else
            EXPECT_FALSE(QFileInfo::exists(home.systemPath(foo))) << c.name;
        // The request is used up whether the removal went ahead or not, so another attempt needs a
        // new prepareReview().
        EXPECT_FALSE(model.pendingReview()) << c.name;
        model.backToList(false);
    }
}

// The message of a refused attempt goes once a later confirmation removes the
// application: it does not stay on the done face and the list after it.
TEST_F(UninstallerModelTest, ARunningMessageGoesWhenTheRemovalGoesAhead)
{
    struct Case
    {
        const char *name;
        bool quits; // the first attempt: allowed to quit; false: not allowed
        bool runningAtRetry;
    } cases[] = {
        {"not allowed to quit, quit by hand before the retry", false, false},
        {"refused to quit, quits on the retry", true, true},
    };
    for (const Case &c : cases) {
        const QString foo = makeFoo();
        control.running->store(true);
        // Quitting fails in both cases of the first attempt. Passing `c.quits` as the permission
        // decides whether it is tried at all; either way the model ends in review with a message.
        control.quits->store(false);
        review(foo);
        std::optional<UninstallerModel::Review> request = awaitResult(model.prepareReview());
        ASSERT_TRUE(request) << c.name;
        awaitFinished(model.execute(*request, c.quits));
        ASSERT_EQ(model.phase(), Phase::review) << c.name;
        ASSERT_FALSE(model.errorText().isEmpty()) << c.name;

        // In the first case the application has been closed by hand, so there is nothing to quit.
        // In the second it still runs, and the quit now succeeds.
        control.running->store(c.runningAtRetry);
        control.quits->store(true);
        request = awaitResult(model.prepareReview());
        ASSERT_TRUE(request) << c.name;
        awaitFinished(model.execute(*request, true));
        EXPECT_EQ(model.phase(), Phase::done) << c.name;
        EXPECT_EQ(model.errorText(), QString()) << c.name;
        // The message must also stay away after leaving the done phase, where the list would show
        // it.
        model.backToList(false);
        EXPECT_EQ(model.errorText(), QString()) << c.name;
    }
}

// A caller can still hold a request that the model has already dropped. Carrying it out must end
// quietly, leaving the phase and the files as they were.
TEST_F(UninstallerModelTest, StaleRequestsChangeNothing)
{
    const QString foo = makeFoo();
    review(foo);
    const std::optional<UninstallerModel::Review> request = awaitResult(model.prepareReview());
    ASSERT_TRUE(request);
    model.setMode(true); // clears the pending request
    awaitFinished(model.execute(*request, false));
    EXPECT_EQ(model.phase(), Phase::review);
    EXPECT_TRUE(QFileInfo::exists(home.systemPath(foo)));
}

// The confirmation lists the items again, but holds each only to the entry its
// scan found: a folder put in the cache's place in between is not taken.
TEST_F(UninstallerModelTest, AnItemReplacedBeforeTheConfirmationIsRefused)
{
    const QString foo = makeFoo();
    review(foo);
    const QString cache = home.filePath(QStringLiteral("Library/Caches/com.vendor.foo"));
    // The rename keeps the scanned folder, blob included, under another name. The folder created
    // next has the same path but is a different entry on disk.
    ASSERT_TRUE(QDir().rename(cache, cache + QStringLiteral(".old")));
    home.makeFile(QStringLiteral("Library/Caches/com.vendor.foo/other"), 10);
    const std::optional<UninstallerModel::Review> request = awaitResult(model.prepareReview());
    ASSERT_TRUE(request);
    // The snapshot is what ties an item to the entry that was scanned. The replaced folder gets
    // none, and without one it is not removed.
    EXPECT_FALSE(request->snapshots.contains(cache));
    awaitFinished(model.execute(*request, false));
    // One refused item does not stop the run; the phase is done, and the result tells which paths
    // went.
    ASSERT_EQ(model.phase(), Phase::done);
    ASSERT_TRUE(model.lastResult());
    EXPECT_FALSE(model.lastResult()->removed.contains(cache));
    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/other")));
    // The renamed folder didn't exist under this name at the scan, so the review never listed it.
    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral(".old/blob")));
    // The rest of the review still went.
    EXPECT_FALSE(QFileInfo::exists(home.systemPath(foo)));
}

// Deleted for good, a folder is held to what the review listed: one that
// something wrote into after the review stays, with what was written; the
// rest of the review still goes.
TEST_F(UninstallerModelTest, AFolderWrittenIntoAfterTheReviewIsNotDeletedForGood)
{
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    const QString foo = makeFoo();
    // Puts the later write one level down. Adding a file changes the modification time of Data but
    // not of the cache folder above it, so looking at the top folder alone would miss it.
    home.makeFile(QStringLiteral("Library/Caches/com.vendor.foo/Data/old"), 10);
    review(foo);
    ManualClock clock(QDateTime::currentDateTimeUtc().addSecs(-10)); // reviewed a while ago
    Clock::install(&clock);
    const std::optional<UninstallerModel::Review> request = awaitResult(model.prepareReview());
    // The clock is a local object, so it is taken out as soon as the request exists. Doing so
    // before the next ASSERT matters: a failure there leaves the test, and the installed pointer
    // would outlive the clock.
    Clock::install(nullptr);
    ASSERT_TRUE(request);
    const QString written = home.makeFile(QStringLiteral("Library/Caches/com.vendor.foo/Data/written-since"), 10);
    awaitFinished(model.execute(*request, false));
    ASSERT_EQ(model.phase(), Phase::done);
    ASSERT_TRUE(model.lastResult());
    EXPECT_FALSE(model.lastResult()->removed.contains(home.filePath(QStringLiteral("Library/Caches/com.vendor.foo"))));
    EXPECT_TRUE(QFileInfo::exists(written));
    // The cache folder stays as a whole, including the blob that nobody touched, while the
    // preferences file, a separate item, is gone.
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Library/Caches/com.vendor.foo/blob"))));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Library/Preferences/com.vendor.foo.plist"))));
}

// Follows a plain removal to its end with no delete mode set, which means the Trash: files, list,
// result and what the done face offers.
TEST_F(UninstallerModelTest, UninstallMovesToTheTrashAndDropsTheApplication)
{
    const QString foo = makeFoo();
    // The list is filled by hand so that there is an entry for the removal to drop.
    UninstallerModelTestAccess::setApps(model, {AppInfo{foo, QStringLiteral("Foo"), QStringLiteral("com.vendor.foo")}});
    QString suppressed;
    // The callback receives the path as the model knows it, /Applications/Foo.app, not the place
    // in the fixture.
    model.setSuppressRemovalNotice([&](const QString &path) { suppressed = path; });
    review(foo);
    const std::optional<UninstallerModel::Review> request = awaitResult(model.prepareReview());
    ASSERT_TRUE(request);
    // The count comes from the request itself, so four items would read "Move 4 to Trash".
    EXPECT_EQ(request->confirmTitle(), QStringLiteral("Move %1 to Trash").arg(request->items.size()));
    awaitFinished(model.execute(*request, false));
    ASSERT_EQ(model.phase(), Phase::done);
    ASSERT_TRUE(model.lastResult());
    // Undo works through this record; without an ID the result could not be taken back.
    EXPECT_TRUE(model.lastResult()->recordID);
    EXPECT_TRUE(model.lastResult()->failed.isEmpty());
    EXPECT_EQ(model.lastResult()->removed.size(), request->items.size());
    EXPECT_EQ(suppressed, foo);
    EXPECT_TRUE(model.apps().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Library/Caches/com.vendor.foo"))));
    // The folder arrives in the Trash under its own last name, without the path that led to it.
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".Trash/com.vendor.foo"))));
    const QVariantMap face = model.lastResultMap();
    EXPECT_TRUE(face.value(QStringLiteral("inTrash")).toBool());
    EXPECT_TRUE(face.value(QStringLiteral("canUndo")).toBool());
    EXPECT_TRUE(face.value(QStringLiteral("canReclaim")).toBool());
    // A purge that leaves nothing to restore releases the result.
    model.purgeFinished(*model.lastResult()->recordID, true);
    EXPECT_FALSE(model.lastResultMap().value(QStringLiteral("canUndo")).toBool());
    EXPECT_FALSE(model.lastResultMap().value(QStringLiteral("inTrash")).toBool());
}

// An undo made elsewhere (the journal, a message) puts the application back
// in the list, as the done face's own Undo does.
TEST_F(UninstallerModelTest, AnUndoFromElsewhereListsTheApplicationAgain)
{
    // The history is shared and stored, so it is emptied, both on disk and in memory, before it
    // starts to listen. The same steps at the end keep this test's records from the ones that
    // follow.
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
    CleanHistory::attachTo(CleanRecords::shared());
    const QString foo = makeFoo();
    model.loadApps(true);
    // Listing and measuring are separate stages. Waiting for both keeps a late result of this load
    // from being mistaken for the reload after the undo.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loadingApps() && model.sizesMeasured(); }, 10000));
    ASSERT_EQ(model.appCount(), 1);
    review(foo);
    const std::optional<UninstallerModel::Review> request = awaitResult(model.prepareReview());
    ASSERT_TRUE(request);
    awaitFinished(model.execute(*request, false));
    ASSERT_EQ(model.phase(), Phase::done);
    ASSERT_TRUE(model.lastResult() && model.lastResult()->recordID);
    // Copied out before the model goes back to the list, because the undo below needs it without
    // the model's help.
    const QUuid record = *model.lastResult()->recordID;
    model.backToList(false);
    EXPECT_EQ(model.appCount(), 0);

    // Goes to the history directly, past the model, which has to learn of it by itself.
    awaitFinished(CleanHistory::undoClean(record));
    EXPECT_TRUE(QFileInfo::exists(home.systemPath(foo)));
    // The file is back as soon as the undo finishes, but the list follows through a load of its
    // own, so it has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.appCount() == 1 && !model.loadingApps(); }, 10000));
    CleanHistory::detachFrom(CleanRecords::shared());
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
}

// The review sheet's confirm button: the pending request it confirms is
// cleared as the removal starts, and the removal still gets all of it.
TEST_F(UninstallerModelTest, ConfirmingTheReviewSheetRemovesWhatItListed)
{
    struct Case
    {
        const char *name;
        Mode mode;
        bool appRemains;
    } cases[] = {
        {"uninstall", Mode::uninstall, false},
        {"reset", Mode::reset, true},
    };
    for (const Case &c : cases) {
        const QString foo = makeFoo();
        review(foo, c.mode);
        // This copy serves the comparison at the end; confirmReview() is given no request and
        // works from the one the model holds.
        const std::optional<UninstallerModel::Review> request = awaitResult(model.prepareReview());
        ASSERT_TRUE(request) << c.name;
        ASSERT_TRUE(model.hasPendingReview()) << c.name;
        model.confirmReview(false);
        // Checked without waiting, so the pending request must be gone by the time confirmReview()
        // returns, while the removal may still be under way.
        EXPECT_FALSE(model.hasPendingReview()) << c.name;
        ASSERT_TRUE(waitForPhase(Phase::done)) << c.name;
        ASSERT_TRUE(model.lastResult()) << c.name;
        // Equal counts show that clearing the pending request did not take items away from the
        // running removal.
        EXPECT_EQ(model.lastResult()->removed.size(), request->items.size()) << c.name;
        for (const RemoveResult::PathReason &failed : model.lastResult()->failed)
            ADD_FAILURE() << c.name << ": " << failed.first.toStdString() << ": " << failed.second.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Library/Caches/com.vendor.foo")))) << c.name;
        // Both modes remove the cache, but the bundle survives a reset.
        EXPECT_EQ(QFileInfo::exists(home.systemPath(foo)), c.appRemains) << c.name;
        model.backToList(false);
    }
}

// A link can be found and listed like any other item, but it gets no snapshot. It is therefore
// left in place, and so is the file it points to.
TEST_F(UninstallerModelTest, ASymbolicLinkItemIsSkippedAsChanged)
{
    const QString foo = makeFoo();
    const QString target = home.makeFile(QStringLiteral("Documents/keep.txt"), 10);
    // The link is named after Foo's identifier, so the scan picks it up, while its target lies in
    // Documents, outside anything that belongs to Foo.
    ASSERT_TRUE(QFile::link(target, home.filePath(QStringLiteral("Library/Caches/com.vendor.foo.link"))));
    review(foo);
    const std::optional<UninstallerModel::Review> request = awaitResult(model.prepareReview());
    ASSERT_TRUE(request);
    const QString link = home.filePath(QStringLiteral("Library/Caches/com.vendor.foo.link"));
    ASSERT_TRUE(
        std::any_of(request->items.begin(), request->items.end(), [&](const FileItem &i) { return i.url == link; }));
    EXPECT_FALSE(request->snapshots.contains(link));
    awaitFinished(model.execute(*request, false));
    ASSERT_TRUE(model.lastResult());
    bool skipped = false;
    // Both lists are searched because the test is about the reason given for the link, not about
    // which of the two holds it.
    for (const auto &[path, reason] : model.lastResult()->failed + model.lastResult()->skipped) {
        if (path == link)
            skipped = reason == QStringLiteral("File changed since review — skipped");
    }
    EXPECT_TRUE(skipped);
    // isSymLink() looks at the link itself, so this shows that the link was kept and not merely
    // that its target is reachable.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
}

// An entry that is not an application is reported and passed over, and the queue carries on with
// the next one. The state is checked right after startQueue(), with no event loop in between, so
// Foo's scan has begun but its result isn't in yet.
TEST_F(UninstallerModelTest, QueueSkipsARefusedApplication)
{
    const QString foo = makeFoo();
    const QString bar = makeApp(QStringLiteral("Bar"), QStringLiteral("com.vendor.bar"));
    const QString notApp = home.makeFile(QStringLiteral("Documents/readme.txt"));
    model.startQueue({notApp, foo, bar});
    EXPECT_EQ(model.errorText(), QStringLiteral("Couldn't read “readme.txt”. Please drop a .app application."));
    EXPECT_EQ(model.phase(), Phase::scanning);
    EXPECT_EQ(model.target()->url, foo);
    // The application being scanned has already left the queue; only those still waiting are in
    // it.
    EXPECT_EQ(model.queue(), QStringList{bar});
    EXPECT_EQ(model.nextQueuedName(), QStringLiteral("Bar"));
    // Back to the list during the scan: the queue goes, the scan is dropped.
    model.backToList(false);
    EXPECT_TRUE(model.queue().isEmpty());
    ASSERT_TRUE(awaitQuiet()); // the dropped scan has come back
    // Had the late result been accepted, the phase would have moved on to review and the items
    // would be filled.
    EXPECT_EQ(model.phase(), Phase::idle);
    EXPECT_TRUE(model.items().isEmpty());
}

// The application is described by hand, since its bundle is not on disk and its identifier is not
// among the installed ones. Only the leftovers can be found, so the review holds the cache and no
// application item.
TEST_F(UninstallerModelTest, RemovedApplicationShowsOnlyWhatIsLeft)
{
    home.makeFile(QStringLiteral("Library/Caches/com.vendor.gone/x"), 10);
    AppInfo gone;
    gone.url = QStringLiteral("/Applications/Gone.app");
    gone.name = QStringLiteral("Gone");
    gone.bundleID = QStringLiteral("com.vendor.gone");
    model.beginReview(gone, true, Mode::uninstall);
    ASSERT_TRUE(waitForPhase(Phase::review));
    ASSERT_EQ(model.items().size(), 1);
    EXPECT_EQ(model.items().first().kind, ItemKind::cache);
}

TEST_F(UninstallerModelTest, ListSearchSortAndHint)
{
    // With the time fixed, "10 days ago" and "400 days ago" mean the same on every run.
    ManualClock clock(QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    Clock::install(&clock);
    const QDateTime now = clock.now();
    auto app = [](const char *name, const char *id, qint64 size, std::optional<QDateTime> used) {
        AppInfo a;
        a.url = QStringLiteral("/Applications/%1.app").arg(QString::fromUtf8(name));
        a.name = QString::fromUtf8(name);
        a.bundleID = QString::fromUtf8(id);
        a.size = size;
        a.lastUsed = used;
        return a;
    };
    UninstallerModelTestAccess::setApps(model, {
                                                   app("Alpha", "org.one.alpha", 5, now.addDays(-10)),
                                                   app("Beta", "org.two.beta", 50, std::nullopt),
                                                   app("Gamma", "org.one.gamma", 20, now.addDays(-400)),
                                               });
    auto names = [&] {
        QStringList list;
        for (const AppInfo &a : model.visibleApps())
            list.append(a.name);
        return list;
    };
    struct Case
    {
        const char *search;
        UninstallerModel::Sort sort;
        QStringList names;
    } cases[] = {
        {"   ", UninstallerModel::Sort::name, {"Alpha", "Beta", "Gamma"}},
        {" ORG.ONE ", UninstallerModel::Sort::name, {"Alpha", "Gamma"}},
        {"", UninstallerModel::Sort::size, {"Beta", "Gamma", "Alpha"}},
        {"", UninstallerModel::Sort::lastUsed, {"Beta", "Gamma", "Alpha"}},
    };
    // The search text is trimmed and compared without regard to case, also against the bundle
    // identifier: " ORG.ONE " finds org.one.alpha and org.one.gamma, and three spaces find
    // everything. Sizes run from large to small, 50, 20, 5. By last use, the unknown date comes
    // first, then 400 days ago, then 10.
    for (const Case &c : cases) {
        model.setSearch(QString::fromUtf8(c.search));
        model.setSort(c.sort);
        EXPECT_EQ(names(), c.names) << c.search;
    }
    // The hint counts the whole list (unknown dates too), whatever the search.
    model.setSearch(QStringLiteral("alpha"));
    // Gamma, unused for 400 days, and Beta, with no date, make two; Alpha was opened 10 days ago.
    // The search for "alpha" hides both of them but changes neither count.
    EXPECT_EQ(model.unopenedCount(), 2);
    EXPECT_EQ(model.appCount(), 3);
    Clock::install(nullptr);
}

TEST_F(UninstallerModelTest, LoadAppsListsThenMeasuresOnce)
{
    makeFoo();
    // Atomic because the scan function may be called on another thread.
    std::atomic<int> scans{0};
    // Returns Foo without a size. The bundle made by makeFoo() is really there, so a size above
    // zero must come from the measuring that follows the listing.
    model.setScanApps([&] {
        ++scans;
        AppInfo a;
        a.url = QStringLiteral("/Applications/Foo.app");
        a.name = QStringLiteral("Foo");
        return QList<AppInfo>{a};
    });
    model.loadApps(false);
    // A second call while the first load is under way must join it, which the count of one scan
    // confirms.
    model.loadApps(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.sizesMeasured(); }, 30000));
    EXPECT_EQ(scans.load(), 1);
    EXPECT_GT(model.apps().first().size, 0);
    // A list that is already loaded is left alone unless the load is forced.
    model.loadApps(false);
    EXPECT_FALSE(model.loadingApps());
    // A forced load runs again and shows that it runs, even when the listing
    // ends before loadApps() returns (its result is then applied at once).
    bool sawLoading = false;
    const QMetaObject::Connection watch = QObject::connect(&model, &UninstallerModel::loadingAppsChanged,
                                                           [&] { sawLoading = sawLoading || model.loadingApps(); });
    model.loadApps(true);
    // The handler refers to a local variable, so it is disconnected before the test goes on to
    // wait.
    QObject::disconnect(watch);
    EXPECT_TRUE(sawLoading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loadingApps(); }, 30000));
    EXPECT_EQ(scans.load(), 2);
}

// Builds the result by hand to check what the done face shows after deleting for good. A record
// exists, yet with nothing in the Trash there is nothing to undo or to reclaim.
TEST_F(UninstallerModelTest, PermanentResultWithSevenFailures)
{
    AppInfo app;
    app.url = QStringLiteral("/Applications/Foo.app");
    app.name = QStringLiteral("Foo");
    RemoveResult result;
    result.recordID = QUuid::createUuid();
    for (int i = 0; i < 7; ++i)
        result.failed.append({QStringLiteral("/x/file%1").arg(i), QStringLiteral("Busy")});
    // The application's own path joins the seven files, giving a count of eight. Because it equals
    // the target's URL, it also sets bundleFailed.
    result.failed.append({QStringLiteral("/Applications/Foo.app"), QStringLiteral("Busy")});
    UninstallerModelTestAccess::setResult(model, app, result, DeleteMode::permanent);
    const QVariantMap face = model.lastResultMap();
    EXPECT_EQ(face.value(QStringLiteral("failedCount")).toInt(), 8);
    EXPECT_FALSE(face.value(QStringLiteral("canUndo")).toBool());
    EXPECT_FALSE(face.value(QStringLiteral("canReclaim")).toBool());
    EXPECT_FALSE(face.value(QStringLiteral("inTrash")).toBool());
    EXPECT_TRUE(face.value(QStringLiteral("bundleFailed")).toBool());
}
