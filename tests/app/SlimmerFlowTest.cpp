// The caches-by-application page end to end in the main window: a generated
// home is analysed, one application's caches go to the fixture Trash, and
// the toast's undo brings them back. Keeps a picture of each state.
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/SafeSlimmer.h"
#include "cleaning/SlimModel.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixes the folder, so each state pictured by this test lands beside the others under "slimmer".
void savePicture(QQuickWindow *window, const QString &name)
{
    SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("slimmer")), name);
}

} // namespace

TEST(SlimmerFlow, AnalyseCleanOneAppAndUndo)
{
    // Locals are destroyed in reverse order, so the home and the fakes outlive the engine declared
    // further down.
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeRunningApps running;
    // Chosen before the first value is written, so the settings below go into the memory backend.
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    // The test finds its buttons by their English labels, such as "Analyze" and "Clean Caches", so
    // the language is fixed before the window is built.
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    fixtures::MacHomeOptions options;
    options.files = 300;
    // 512 KiB is 524288 bytes, so a payload of 600000 clears the bound by 75712.
    options.payloadBytes = 600'000; // every planted cache passes the 512 KiB bound
    const fixtures::MacHomeManifest manifest = fixtures::generateMacHome(home.path(), options);
    ASSERT_FALSE(manifest.appCaches.isEmpty());
    // The records are shared by the whole process, so what is attached here is detached again on
    // the last line.
    CleanHistory::attachTo(CleanRecords::shared());

    // Created before the engine, so warnings from loading the window count as well as those from
    // later steps.
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    Navigation::shared().navigate(Page::slimmer);
    SceneItems::settle();
    QQuickItem *view = SceneItems::findItem(window->contentItem(), QStringLiteral("page_slimmer"));
    ASSERT_NE(view, nullptr);

    // The analysis is held at its first application for a picture.
    SlimModel &slim = *CleaningPages::shared().slimmer();
    // The semaphore starts with no permits, so the first acquire blocks until the release below.
    QSemaphore gate;
    // The wait happens where the analysis runs, while this thread goes on handling events and can
    // draw the window. The gate is captured by reference; the analyzer is replaced before the test
    // ends, so the model does not keep a reference to a dead local.
    slim.setAnalyzer([&gate](const AppInfo &app, const QList<AppInfo> &installed) {
        gate.acquire();
        return SafeSlimmer::analyze(app, installed);
    });
    SceneItems::click(window, view, QStringLiteral("Analyze"));
    // A total above zero shows that the applications have been counted, so the picture has real
    // progress to show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slim.analyzing() && slim.total() > 0; }, 30000));
    EXPECT_TRUE(SceneItems::findItem(view, QStringLiteral("Analyzing app caches…")));
    savePicture(window, QStringLiteral("analysing"));
    // Each analyzer call takes one permit, so one large release lets every application through
    // without further steps.
    gate.release(100000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slim.analyzedOnce() && !slim.analyzing(); }, 60000));
    ASSERT_FALSE(slim.results().isEmpty());
    SceneItems::settle();
    savePicture(window, QStringLiteral("results"));

    // The largest application's card opens and its caches are cleaned.
    const AppInfo first = slim.listedApps().first();
    // Copied before the cleaning, because the application's entry then leaves results() and its
    // list of items could no longer be read there.
    const QList<FileItem> items = slim.results().value(first.url).items;
    QQuickItem *card = SceneItems::findItem(view, QStringLiteral("slimCard_") + first.name);
    ASSERT_NE(card, nullptr);
    SceneItems::click(window, card, QStringLiteral("slimCardHeader"));
    EXPECT_TRUE(slim.expanded().contains(first.url));
    savePicture(window, QStringLiteral("results-open"));
    // The cards are built anew from the model's state.
    card = SceneItems::findItem(view, QStringLiteral("slimCard_") + first.name);
    ASSERT_NE(card, nullptr);
    // An older toast would end the wait below at once; with it cleared, a toast can only have come
    // after this point.
    Messages::shared().setToast(std::nullopt);
    SceneItems::click(window, card, QStringLiteral("Clean Caches"));
    ASSERT_TRUE(QTest::qWaitFor([] { return Messages::shared().toast().has_value(); }, 30000));
    // Only selected items go: a selected one must no longer exist, an unselected one must still be
    // in its place.
    for (const FileItem &item : items)
        EXPECT_EQ(QFile::exists(item.url), !item.selected) << item.url.toStdString();
    EXPECT_FALSE(slim.results().contains(first.url));
    const std::optional<Toast> toast = Messages::shared().toast();
    ASSERT_TRUE(toast->recordID.has_value());

    // Awaited to the end, since the files are checked straight afterwards. This time every item
    // must exist, whether it was selected or not.
    awaitFinished(Messages::shared().undoClean(*toast->recordID));
    for (const FileItem &item : items)
        EXPECT_TRUE(QFile::exists(item.url)) << item.url.toStdString();

    // Nothing found.
    slim.setAnalyzer([](const AppInfo &, const QList<AppInfo> &) { return SafeSlimmer::Result(); });
    // An empty Result for each application must leave no entry at all, including those still
    // listed from the first analysis.
    SceneItems::click(window, view, QStringLiteral("Re-analyze"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slim.analyzing() && slim.results().isEmpty(); }, 30000));
    SceneItems::settle();
    EXPECT_TRUE(SceneItems::findItem(view, QStringLiteral("No app caches found")));
    savePicture(window, QStringLiteral("nothing"));
    // The model is shared by the process, so a later user must not inherit the analyzer that finds
    // nothing.
    slim.setAnalyzer(
        [](const AppInfo &app, const QList<AppInfo> &installed) { return SafeSlimmer::analyze(app, installed); });

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    CleanHistory::detachFrom(CleanRecords::shared());
}
