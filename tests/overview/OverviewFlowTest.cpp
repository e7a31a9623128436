// The Overview end to end in the main window, on a generated home: the window
// opens on it; the orb runs the checkup, offers the clean, cleans to the
// Trash with one record and undoes it. Then every phase of the page is drawn
// in both languages, in the night theme and at the largest text.
#include "app/AppEngine.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkDeletionPlan.h"
#include "cleaning/JunkModel.h"
#include "cleaning/JunkModelTestAccess.h"
#include "cleaning/JunkReviewSession.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/DeleteMode.h"
#include "foundation/Format.h"
#include "foundation/UserTrash.h"
#include "monitor/SystemStatus.h"
#include "overview/CheckupModel.h"
#include "overview/DashboardModel.h"
#include "support/FakeRunningApps.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/Printers.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using SceneItems::findItem;
using SceneItems::savePicture;

QString screensDir()
{
    return SceneItems::screensDir(QStringLiteral("overview"));
}

void click(QQuickWindow *window, const QString &key)
{
    SceneItems::click(window, window->contentItem(), key);
}

// Counts the ticks of a GUI-thread timer: a frozen GUI thread stops it.
struct Heartbeat
{
    QTimer timer;
    int ticks = 0;
    Heartbeat()
    {
        // The lambda holds this object's address, so a Heartbeat must stay where it was made.
        // Tests note the tick count before a long step and expect a higher one after it.
        QObject::connect(&timer, &QTimer::timeout, [this] { ++ticks; });
        timer.start(10);
    }
};

// Makes a category with one selected item, or with none when bytes is 0, which the "empty" phase
// needs. Paths under /nowhere stand for files that are never touched. A non-empty unchecked list
// is what sets the "incomplete" phase apart from "results".
JunkCategory category(const char *name, qint64 bytes, const QStringList &unchecked = {})
{
    JunkCategory c;
    c.id = QString::fromLatin1(name);
    c.title = c.id;
    c.unchecked = unchecked;
    if (bytes > 0) {
        FileItem item;
        item.url = QStringLiteral("/nowhere/") + c.id;
        item.size = bytes;
        item.selected = true;
        c.items << item;
    }
    return c;
}

} // namespace

// The dashboard tells of every change with one signal: the status tiles and
// the status line keep their items through it and only show the new figures.
TEST(OverviewFlow, TheStatusTilesOutliveTheDashboardsChanges)
{
    // The home and the fakes are declared before the engine, so they are destroyed after it and
    // outlast the window that shows their figures.
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    SceneItems::settle();
    QQuickItem *tiles = SceneItems::named(window->contentItem(), QStringLiteral("statusTiles"));
    QQuickItem *line = SceneItems::named(window->contentItem(), QStringLiteral("statusLine"));
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(line, nullptr);
    // These are the item pointers themselves: an item that was made again would have another
    // address even if it looked the same.
    const QList<QQuickItem *> tilesBefore = tiles->childItems();
    const QList<QQuickItem *> lineBefore = line->childItems();
    // Makes sure there are tiles to compare; two empty lists would be equal too.
    ASSERT_GE(tilesBefore.size(), 3);

    // New figures: the memory tile reads another pressure.
    DashboardModel &page = DashboardModel::shared();
    // A QPointer turns null when its item is destroyed, so a tile that was replaced shows up as
    // null below instead of as a dangling pointer.
    const QPointer<QQuickItem> memoryTile = SceneItems::named(tiles, QStringLiteral("tile_memory"));
    ASSERT_FALSE(memoryTile.isNull());
    const QString shown = memoryTile->property("value").toString();
    // Going through three levels makes at least two real changes whatever level the model held
    // before. The call after the loop then moves from normal to critical, and that is the figure
    // the tile has to show.
    for (MemoryPressure::Value level : {MemoryPressure::critical, MemoryPressure::warning, MemoryPressure::normal})
        page.setMemoryPressure(level);
    page.setMemoryPressure(MemoryPressure::critical);
    SceneItems::settle();
    ASSERT_FALSE(memoryTile.isNull()) << "the tile was made again";
    EXPECT_NE(memoryTile->property("value").toString(), shown);
    EXPECT_EQ(tiles->childItems(), tilesBefore);
    // The number of parts in the status line may itself change with the figures, and then new
    // items are right. With two parts the line has three children; only if there are two parts
    // again must they be the same items.
    if (page.statusLine().size() == lineBefore.size() - 1) // the Repeater is a child too
        EXPECT_EQ(line->childItems(), lineBefore);
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

TEST(OverviewFlow, CheckupCleanAndUndoFromTheOrb)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeRunningApps running;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    fixtures::MacHomeOptions options;
    options.files = 300;
    options.payloadBytes = 2 * 1024 * 1024;
    fixtures::generateMacHome(home.path(), options);
    // The clean's record is looked for in CleanHistory further down, so the history has to be
    // attached to the records before anything is cleaned.
    CleanHistory::attachTo(CleanRecords::shared());

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    Navigation &navigation = Navigation::shared();
    JunkModel &junk = *CleaningPages::shared().junk();
    CheckupModel &checkup = CheckupModel::shared();
    DashboardModel &page = DashboardModel::shared();
    Heartbeat heartbeat;

    // The window opens on the Overview.
    EXPECT_EQ(navigation.page(), Page(Page::dashboard));
    SceneItems::settle();
    ASSERT_NE(findItem(window->contentItem(), QStringLiteral("page_dashboard")), nullptr);
    EXPECT_EQ(page.phaseName(), QStringLiteral("idle"));

    // The checkup.
    // On a small home the checkup can end while the click settles, so what
    // the page said while it ran is caught as it happens.
    QStringList headlinesWhileRunning;
    // The page is shared by the whole process while the lambda writes to a local list, so the
    // connection is kept in order to be cut as soon as the checkup is over.
    const QMetaObject::Connection watch = QObject::connect(&page, &DashboardModel::changed, &page, [&] {
        if (checkup.running())
            headlinesWhileRunning << page.headline();
    });
    int before = heartbeat.ticks;
    // This checkup's end, not an earlier one's date (the model is shared by
    // every test of the process).
    QSignalSpy completed(&checkup, &CheckupModel::checkupCompleted);
    click(window, QStringLiteral("homeCleanOrb"));
    // Waits for the signal and for running to turn false, as the checks below read the finished
    // state. The wait spins the event loop, which is also what lets the heartbeat tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !completed.isEmpty() && !checkup.running(); }, 60000));
    QObject::disconnect(watch);
    EXPECT_GT(heartbeat.ticks, before);
    ASSERT_FALSE(headlinesWhileRunning.isEmpty());
    EXPECT_EQ(headlinesWhileRunning.last(), QStringLiteral("Checking…"));
    EXPECT_TRUE(checkup.lastRun().has_value());
    EXPECT_TRUE(checkup.heavyChecked());
    // The expected headline is worked out from the model's own categories and the current delete
    // mode, so it doesn't depend on what the generated home adds up to.
    const JunkDeletionPlan plan = JunkDeletionPlan::fromCategories(junk.categories(), DeleteMode::current());
    // A copy of the items, taken now because the clean and the scans after it replace the model's
    // categories. The same list is used to check that the files went and that they came back.
    const QList<FileItem> chosen = plan.withoutBlocked().allItems();
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_EQ(page.headline(), formatBytes(plan.totalBytes()) + QStringLiteral(" to Clean"));

    // The clean: to the Trash, one record.
    before = heartbeat.ticks;
    // The same orb as before: the first click ran the checkup, and with results on the page this
    // one starts the clean.
    click(window, QStringLiteral("homeCleanOrb"));
    // A review isn't certain to come. Without one the clean goes on by itself and the wait below
    // covers both ways.
    if (JunkReviewSession *review = page.review()) {
        // The sheet's file is read when a review first comes, and the sheet
        // shows: its item is the popup's, in the window's overlay.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QQuickItem *shown = SceneItems::find(window->contentItem(), [](const QQuickItem &item) {
                    return item.parent() && item.parent()->objectName() == QLatin1String("junkReviewSheet")
                           && item.isVisible();
                });
                return shown != nullptr;
            },
            10000));
        // The session has to finish its checking before it is confirmed, so the confirmation
        // applies to a settled list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !review->checking(); }, 30000));
        review->confirm();
    }
    // The clean ends with a fresh scan of what is left; the page tells the
    // outcome once that scan is done too (on a busy machine it takes a while).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return junk.lastCleanupResult().has_value() && !junk.cleaning() && !junk.scanning(); }, 60000));
    EXPECT_GT(heartbeat.ticks, before);
    SceneItems::settle();
    EXPECT_EQ(page.phaseName(), QStringLiteral("cleaned"));
    EXPECT_EQ(page.headline(), QStringLiteral("All Fresh"));
    for (const FileItem &item : chosen)
        EXPECT_FALSE(QFileInfo::exists(item.url)) << item.url.toStdString();
    // Hidden entries count, since a cleaned file may have a name with a leading dot. "." and ".."
    // must not, or the folder would never be empty and the check would always hold.
    EXPECT_FALSE(QDir(UserTrash::folder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // One record for the whole clean, however many files it moved.
    ASSERT_EQ(CleanHistory::load().size(), 1);

    // Undo brings everything back and the page scans again.
    before = heartbeat.ticks;
    click(window, QStringLiteral("Undo"));
    // The record id going away marks the end of the undo. The scan that follows is waited for
    // separately, because the phase and headline checked below depend on its result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !junk.lastRecordID().has_value(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !junk.scanning() && !junk.cleaning(); }, 60000));
    EXPECT_GT(heartbeat.ticks, before);
    for (const FileItem &item : chosen)
        EXPECT_TRUE(QFileInfo::exists(item.url)) << item.url.toStdString();
    // The record stays in the history after the undo but can't be undone a second time.
    EXPECT_FALSE(CleanHistory::load().first().isUndoable());
    // The restored files are offered again (the home's unreadable spots
    // make the result incomplete).
    EXPECT_TRUE(page.phaseName() == QLatin1String("results") || page.phaseName() == QLatin1String("incomplete"));
    EXPECT_TRUE(page.headline().endsWith(QStringLiteral(" to Clean"))) << page.headline().toStdString();
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

TEST(OverviewFlow, EveryPhaseInBothLanguages)
{
    TempHome home;
    FakeVolumes volumes;
    // Fixed figures keep the pictures the same from machine to machine: 180 of 500 GB free, and 11
    // of 16 GB of memory in use.
    volumes.figures.ok = true;
    volumes.figures.total = 500'000'000'000LL;
    volumes.figures.available = 180'000'000'000LL;
    FakeMemoryStats memory;
    memory.physical = 16'000'000'000LL;
    memory.used = 11'000'000'000LL;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    ASSERT_TRUE(AppEngine::loadRoot(engine));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ShellWiring::connectShared();
    WindowState::shared().setShowPermissions(false);
    Navigation::shared().navigate(Page::dashboard);
    SystemStatus::shared().refresh();
    // The refresh finishes later, through the event loop; without this wait the first pictures
    // could be drawn before the figures arrive.
    ASSERT_TRUE(QTest::qWaitFor([] { return !SystemStatus::shared().refreshPending(); }, 30000));
    JunkModel &junk = *CleaningPages::shared().junk();
    DashboardModel &page = DashboardModel::shared();
    // Returns the shared junk model to the state of a page that has never scanned. Each phase sets
    // just the fields it needs, so without this the freed bytes of "cleaned", for one, would still
    // be there when "idle" is drawn in the next language. Progress isn't reset because the two
    // phases that show work in progress set it themselves.
    const auto reset = [&] {
        JunkModelTestAccess::setScanning(junk, false);
        JunkModelTestAccess::setCleaning(junk, false);
        JunkModelTestAccess::setCategories(junk, {});
        JunkModelTestAccess::setScannedOnce(junk, false);
        JunkModelTestAccess::setLastFreed(junk, std::nullopt);
        JunkModelTestAccess::setLastCleanupResult(junk, std::nullopt);
        JunkModelTestAccess::setCleanupFailures(junk, {});
    };
    const QList<JunkCategory> found = {category("Caches", 2'400'000'000LL), category("Logs", 310'000'000LL)};
    // Pairs the phase name the page must report with the model state that leads to it. The
    // functions hold references to the locals above and run within this test. "idle" does nothing,
    // as the reset state is already that phase.
    const struct
    {
        const char *phase;
        std::function<void()> set;
    } phases[] = {
        {"idle", [] {}},
        {"scanning",
         [&] {
             JunkModelTestAccess::setScanning(junk, true);
             JunkModelTestAccess::setProgress(junk, 0.456, {});
         }},
        {"cleaning",
         [&] {
             // A clean runs on the results of a scan, so the categories and the finished scan are
             // set as well as the cleaning flag.
             JunkModelTestAccess::setCategories(junk, found);
             JunkModelTestAccess::setScannedOnce(junk, true);
             JunkModelTestAccess::setCleaning(junk, true);
             JunkModelTestAccess::setProgress(junk, 0.3, {});
         }},
        {"results",
         [&] {
             JunkModelTestAccess::setCategories(junk, found);
             JunkModelTestAccess::setScannedOnce(junk, true);
         }},
        {"empty",
         [&] {
             // A category without items, after a scan: the finished scan is what tells "empty"
             // from "idle", where nothing has been looked at yet.
             JunkModelTestAccess::setCategories(junk, {category("Caches", 0)});
             JunkModelTestAccess::setScannedOnce(junk, true);
         }},
        {"incomplete",
         [&] {
             // Like "results", but two places are listed as unchecked, and those alone change the
             // phase.
             JunkModelTestAccess::setCategories(
                 junk, {category("Caches", 2'400'000'000LL, {QStringLiteral("/a"), QStringLiteral("/b")})});
             JunkModelTestAccess::setScannedOnce(junk, true);
         }},
        {"cleaned",
         [&] {
             JunkModelTestAccess::setScannedOnce(junk, true);
             JunkModelTestAccess::setLastClean(junk, QUuid::createUuid(), 2'400'000'000LL, RemoveResult{});
             JunkModelTestAccess::setLastFreed(junk, 2'400'000'000LL);
         }},
        {"failed",
         [&] {
             // Set up like "cleaned", with its own figures and one failure added. That single
             // failure decides the phase although 1.1 GB were freed.
             JunkModelTestAccess::setScannedOnce(junk, true);
             JunkModelTestAccess::setLastClean(junk, QUuid::createUuid(), 1'100'000'000LL, RemoveResult{});
             JunkModelTestAccess::setLastFreed(junk, 1'100'000'000LL);
             JunkModelTestAccess::setCleanupFailures(
                 junk, {CleanupFailure{QUuid::createUuid(), QStringLiteral("/x"), QStringLiteral("busy")}});
         }},
    };
    // An empty list of phases means all eight. The night theme and the large text draw three each,
    // which makes 14 pictures per language and 28 altogether.
    const struct
    {
        const char *suffix;
        QVariantMap settings;
        QStringList phases;
    } variants[] = {
        {"", {}, {}},
        {"-night", {{"theme", QStringLiteral("night")}}, {"idle", "results", "cleaned"}},
        {"-scale-1.4", {{"textScale", 1.4}}, {"idle", "results", "failed"}},
    };
    for (const char *lang : {"en", "zh"}) {
        // The language changes while the window is open, so the pictures also rely on the page
        // taking up new wording without being loaded again.
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString folder = screensDir() + u'/' + QString::fromLatin1(lang);
        for (const auto &v : variants) {
            for (auto it = v.settings.begin(); it != v.settings.end(); ++it)
                defaults.setValue(it.key(), it.value());
            for (const auto &p : phases) {
                if (!v.phases.isEmpty() && !v.phases.contains(QLatin1String(p.phase)))
                    continue;
                // Reset comes first, then the phase's own fields; the other way round would wipe
                // what was just set.
                reset();
                p.set();
                EXPECT_EQ(page.phaseName(), QLatin1String(p.phase));
                // The suffix keeps variants apart within a language's folder: "results" in the
                // night theme is saved as "results-night".
                savePicture(window, folder, QString::fromLatin1(p.phase) + QString::fromLatin1(v.suffix));
                EXPECT_TRUE(warnings.messages().isEmpty())
                    << lang << " " << p.phase << v.suffix << ": " << warnings.messages().join('\n').toStdString();
                // Emptied after each phase, so a warning is reported under the phase that caused
                // it and not again under the next.
                warnings.clear();
            }
            // Takes the variant's settings away again; otherwise the night theme would still be on
            // for the large-text pictures and for the next language.
            for (auto it = v.settings.begin(); it != v.settings.end(); ++it)
                defaults.remove(it.key());
        }
    }
    // The model and the defaults are shared with the other tests of the process, so the last phase
    // and language must not be left behind.
    reset();
    defaults.remove(QStringLiteral("language"));
}

// The status line stays one line of 22 points; in the narrowest window at the
// largest text size its longest wording ("Read-only — nothing is deleted ·
// Plenty of space — the checkup mostly looks for problems") still shows whole
// inside the page instead of running past both of its edges.
TEST(OverviewFlow, TheStatusLineFitsTheNarrowestWindowAtTheLargestTextSize)
{
    TempHome home;
    FakeVolumes volumes;
    volumes.figures.ok = true;
    volumes.figures.total = 500'000'000'000LL;
    // 400 of 500 GB free is 80 %, ample room, to bring out the long "plenty of space" wording.
    volumes.figures.available = 400'000'000'000LL;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("textScale"), 1.3);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    ASSERT_TRUE(AppEngine::loadRoot(engine));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ShellWiring::connectShared();
    WindowState::shared().setShowPermissions(false);
    // Takes the window's own minimum instead of fixed numbers, so the test follows if that minimum
    // is lowered. The page's width is checked against 700 further down.
    window->resize(window->minimumWidth(), window->minimumHeight());
    Navigation::shared().navigate(Page::dashboard);
    SystemStatus::shared().refresh();
    ASSERT_TRUE(QTest::qWaitFor([] { return !SystemStatus::shared().refreshPending(); }, 30000));
    JunkModel &junk = *CleaningPages::shared().junk();
    // An earlier test in the same process may have left a finished scan or clean in the shared
    // model. These fields are cleared so the page is idle, and the assertion below confirms it
    // before anything is measured.
    JunkModelTestAccess::setScannedOnce(junk, false);
    JunkModelTestAccess::setLastFreed(junk, std::nullopt);
    JunkModelTestAccess::setLastCleanupResult(junk, std::nullopt);
    ASSERT_EQ(DashboardModel::shared().phaseName(), QLatin1String("idle"));

    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        SceneItems::settle();
        // Looked up again for each language, after the page has settled, so the measurements
        // belong to the items and the layout of the current wording.
        QQuickItem *page = SceneItems::findItem(window->contentItem(), QStringLiteral("page_dashboard"));
        ASSERT_NE(page, nullptr);
        QQuickItem *line = SceneItems::named(page, QStringLiteral("statusLine"));
        ASSERT_NE(line, nullptr);
        EXPECT_LE(page->width(), 700.0) << "the narrowest window";
        const QRectF shown = line->mapRectToItem(page, QRectF(0, 0, line->width(), line->height()));
        EXPECT_GE(shown.left(), 0.0) << lang;
        EXPECT_LE(shown.right(), page->width()) << lang;
        // Fitting the width by wrapping onto a second line would make the item taller, so the
        // height is checked along with the edges.
        EXPECT_LE(shown.height(), 22.0) << lang << ": one line";
        savePicture(window, screensDir() + u'/' + QString::fromLatin1(lang),
                    QStringLiteral("idle-narrowest-scale-1.3"));
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    // Removes the four settings this test wrote, so the large text and the last language don't
    // reach a later test.
    for (const char *key : {"language", "permissionsOnboarded", "reducedEffects", "textScale"})
        defaults.remove(QString::fromLatin1(key));
}
