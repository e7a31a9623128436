/*
 * Exercises the app's central state: which page shows, the disk and memory figures, cleanup
 * messages and the language. Navigation takes effect at once, but its page view reports arrive
 * through the event loop. Status reads run on another thread and are published later, so tests
 * wait for them to settle before looking at a figure. Results also reach shared objects such as
 * the system monitor and the notch, whose contents outlive a single test.
 */
#include "app/AppState.h"
#include "foundation/Defaults.h"
#include "foundation/Telemetry.h"
#include "monitor/SystemMonitor.h"
#include "notch/NotchController.h"
#include "support/FakeSystemStatus.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Holds the temporary home and the fake volumes and memory that each test's state reads from.
class AppStateTest : public ::testing::Test
{
protected:
    // Page views are reported from queued tasks.
    QStringList reportedViews(QSignalSpy &spy)
    {
        // Runs the queued reports, then empties the spy, so each call returns only the pages
        // reported since the previous one.
        QCoreApplication::processEvents();
        QStringList views;
        for (const QList<QVariant> &call : spy)
            views << call.first().toString();
        spy.clear();
        return views;
    }

    // Waits until every status read asked for so far is published.
    static bool settled(const AppState &state)
    {
        // Waiting this way keeps the event loop turning, which lets a finished read be published.
        // Gives false if reads are still pending after five seconds.
        return QTest::qWaitFor([&] { return !state.statusRefreshPending(); }, 5000);
    }

    // Fixture members exist before the test body creates its state, whose constructor already asks
    // for a first read, and they outlive that state.
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
};

} // namespace

TEST_F(AppStateTest, NavigationRemembersChildrenAndReportsEachVisibleChangeOnce)
{
    AppState state;
    QSignalSpy views(&state, &AppState::pageViewReported);
    EXPECT_EQ(state.page(), Page::dashboard);
    EXPECT_EQ(state.tabs().value(Page::clean), Page::junk);
    EXPECT_EQ(state.visibleAppsPage(), Page::uninstaller);

    // Emptied first, so the last event in the queue can only come from the navigation below.
    Telemetry::shared().clearQueue();
    // Privacy is a child of the clean section: the section becomes the page and the child is
    // remembered in tabs, replacing junk.
    state.navigate(Page::privacy);
    EXPECT_EQ(state.page(), Page::clean);
    EXPECT_EQ(state.tabs().value(Page::clean), Page::privacy);
    EXPECT_EQ(reportedViews(views), QStringList({"privacy"}));
    ASSERT_FALSE(Telemetry::shared().queuedEvents().isEmpty());
    const Telemetry::Event event = Telemetry::shared().queuedEvents().last();
    EXPECT_EQ(event.name, QStringLiteral("page_view"));
    EXPECT_EQ(event.props.value(QStringLiteral("page")), QStringLiteral("privacy"));

    // A sibling inside the open section reports through the remembered child.
    state.navigate(Page::photos);
    EXPECT_EQ(reportedViews(views), QStringList({"photos"}));

    // Going to the section itself returns to its remembered child, photos. Both moves happen
    // before events run, and each is still reported.
    state.navigate(Page::dashboard);
    state.navigate(Page::clean);
    EXPECT_EQ(state.visiblePage(), Page::photos);
    EXPECT_EQ(reportedViews(views), QStringList({"dashboard", "photos"}));

    state.navigate(Page::monitor);
    EXPECT_TRUE(state.isMonitorPageVisible());
    EXPECT_EQ(reportedViews(views), QStringList({"monitor"}));
    // This page leaves no entry in tabs, so the visible page is the page itself.
    state.navigate(Page::system);
    EXPECT_FALSE(state.tabs().contains(Page::system));
    EXPECT_FALSE(state.isMonitorPageVisible());
    EXPECT_EQ(state.visiblePage(), Page::system);

    // Setting the page it already shows reports nothing.
    reportedViews(views);
    // The call above used up the report for the system page, so anything in the list now would
    // come from setPage.
    state.setPage(Page::system);
    EXPECT_TRUE(reportedViews(views).isEmpty());

    state.navigate(Page::uninstaller);
    // The section opens on uninstaller and then switches tabs; both pages were visible in turn, so
    // both are reported.
    state.setTab(QStringLiteral("apps"), QStringLiteral("updates"));
    EXPECT_EQ(state.visibleAppsPage(), Page::updates);
    EXPECT_EQ(reportedViews(views), QStringList({"uninstaller", "updates"}));
    // A child of another section is not remembered under this one.
    state.setTab(QStringLiteral("apps"), QStringLiteral("junk"));
    EXPECT_EQ(state.visibleAppsPage(), Page::updates);
}

TEST_F(AppStateTest, StatusRefreshReadsFiguresAndPushesThemToTheMonitor)
{
    // 500 GB in total and 100 GB available, with no figure for important writes.
    volumes.figures = {true, 500'000'000'000LL, std::nullopt, 100'000'000'000LL};
    memory.physical = 16'000'000'000LL;
    memory.used = 20'000'000'000LL; // more than installed: capped
    AppState state;
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(state.disk().total, 500'000'000'000LL);
    // Without a figure for important writes, the plain available space counts.
    EXPECT_EQ(state.disk().free, 100'000'000'000LL);
    EXPECT_EQ(state.memory().used, 16'000'000'000LL);

    // With both figures present the one for important writes wins: 125 GB free of 500 GB, so (500
    // - 125) / 500 = 0.75 used.
    volumes.figures = {true, 500'000'000'000LL, 125'000'000'000LL, 100'000'000'000LL};
    // A missing memory figure counts as 0 used; the 16 GB from the earlier read is not kept.
    memory.used = std::nullopt;
    // The monitor is shared and may already have counted other refreshes, so only the step of one
    // is checked.
    const int revision = SystemMonitor::shared().storageRevision();
    state.refreshStatus();
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(state.disk().free, 125'000'000'000LL);
    EXPECT_EQ(state.memory().used, 0);
    EXPECT_EQ(SystemMonitor::shared().storageRevision(), revision + 1);
    EXPECT_EQ(SystemMonitor::shared().diskFree(), 125'000'000'000LL);
    EXPECT_DOUBLE_EQ(SystemMonitor::shared().diskUsed(), 0.75);
    EXPECT_DOUBLE_EQ(SystemMonitor::shared().memory(), 0.0);

    // With no figures at all the total is 0, and the used share has to come out as 0 rather than
    // as a division by zero.
    volumes.figures = {};
    state.refreshStatus();
    ASSERT_TRUE(settled(state));
    EXPECT_EQ(state.disk().total, 0);
    EXPECT_EQ(state.disk().free, 0);
    EXPECT_DOUBLE_EQ(SystemMonitor::shared().diskUsed(), 0.0);
}

TEST_F(AppStateTest, FullDiskAccessIsProbedAfresh)
{
    AppState state;
    ASSERT_TRUE(settled(state));
    EXPECT_FALSE(state.hasFDA());
    // Making this file in the temporary home is enough to turn the answer at the next refresh. The
    // earlier "no" must not be remembered.
    home.makeFile(QStringLiteral("Library/Safari/Bookmarks.plist"), 10);
    QSignalSpy changed(&state, &AppState::hasFDAChanged);
    state.refreshStatus();
    ASSERT_TRUE(settled(state));
    EXPECT_TRUE(state.hasFDA());
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(AppStateTest, StatusIsReadOffTheGuiThread)
{
    AppState state;
    state.refreshStatus();
    ASSERT_TRUE(settled(state));
    const QList<QThread *> readers = volumes.readers();
    // An empty list would pass the next check without proving anything, so at least one read must
    // have been recorded.
    ASSERT_FALSE(readers.isEmpty());
    EXPECT_FALSE(readers.contains(QThread::currentThread()));
}

TEST_F(AppStateTest, ABurstOfStatusRefreshesCostsTwoReads)
{
    volumes.figures = {true, 1'000'000LL, std::nullopt, 400'000LL};
    AppState state; // asks for the first read
    QSignalSpy published(&state, &AppState::statusRefreshed);
    QSignalSpy diskChanged(&state, &AppState::diskChanged);
    // The event loop does not turn inside this loop, so the first read cannot be published before
    // all ten requests are made.
    for (int i = 0; i < 10; ++i)
        state.refreshStatus();
    EXPECT_TRUE(state.statusRefreshPending());
    // The first read was out during the burst: the burst folds into one more.
    ASSERT_TRUE(settled(state));
    // Eleven requests, two publications: the first read and one for the whole burst. The second
    // brings the same figures, so the disk counts as changed only once.
    EXPECT_EQ(published.size(), 2);
    EXPECT_EQ(diskChanged.size(), 1);
    EXPECT_EQ(state.disk().free, 400'000LL);
}

TEST_F(AppStateTest, CleanupFeedbackShowsOnceAndPeeksInTheNotch)
{
    AppState state;
    NotchController &notch = NotchController::shared();
    notch.start();
    ASSERT_TRUE(notch.hasPanel());

    Toast first;
    first.title = QStringLiteral("Cleaned 5 MB");
    state.presentCleanupFeedback(first);
    EXPECT_EQ(state.toast(), first);
    EXPECT_EQ(state.cleanupFeedback(), first);
    EXPECT_EQ(notch.state()->message(), first);
    EXPECT_TRUE(state.cleanupRefreshPending());

    Toast second;
    second.title = QStringLiteral("Cleaned 6 MB");
    // The second message replaces the first both in the window and in the notch; they do not
    // queue.
    state.presentCleanupFeedback(second);
    EXPECT_EQ(state.cleanupFeedback(), second);
    EXPECT_EQ(notch.state()->message(), second);

    // The root window's timer clears only the message it was started for.
    state.dismissToast(first.id.toString());
    EXPECT_EQ(state.toast(), second);
    state.dismissToast(second.id.toString());
    EXPECT_FALSE(state.toast().has_value());
    // The notch is shared by the whole process: it is stopped and its message cleared so that
    // neither carries over to later tests.
    notch.stop();
    notch.state()->setMessage(std::nullopt);
}

TEST_F(AppStateTest, LanguageIsStoredAndPublished)
{
    AppState state;
    // With nothing stored, the language reads as "system".
    EXPECT_EQ(state.language(), QStringLiteral("system"));
    QSignalSpy changed(&state, &AppState::languageChanged);
    state.setLanguage(QStringLiteral("en"));
    EXPECT_EQ(Defaults::shared().stringValue(QStringLiteral("language")), QStringLiteral("en"));
    EXPECT_EQ(changed.size(), 1);
    // Removes the stored choice, which other tests would otherwise pick up.
    Defaults::shared().remove(QStringLiteral("language"));
}
