#include "foundation/Clock.h"
#include "foundation/ItemOwners.h"
#include "foundation/RunningApps.h"
#include "foundation/RunningAppsMonitor.h"
#include "support/FakeRunningApps.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Asks on another thread, where the question lists the processes itself.
bool isRunningOnAWorker(const QString &bundleID)
{
    bool running = false;
    std::thread([&] { running = RunningApps::isRunning(bundleID); }).join();
    return running;
}

} // namespace

TEST(RunningApps, SnapshotIsReusedForLessThanOneSecond)
{
    ManualClock clock;
    Clock::install(&clock);
    FakeRunningApps apps;
    apps.add("com.example.editor", "Editor");
    EXPECT_TRUE(isRunningOnAWorker("com.example.editor"));
    EXPECT_FALSE(isRunningOnAWorker("com.example.Editor")); // exact match

    // Within the second the snapshot answers without asking the system.
    const int asked = apps.queries();
    clock.advance(500);
    EXPECT_TRUE(isRunningOnAWorker("com.example.editor"));
    EXPECT_EQ(apps.queries(), asked);
    clock.advance(500); // 1.0 s after the snapshot: asked again
    isRunningOnAWorker("com.example.editor");
    EXPECT_EQ(apps.queries(), asked + 1);
    Clock::install(nullptr);
}

TEST(RunningApps, TheGuiThreadAnswersFromThePublishedListAndHearsOfChanges)
{
    ManualClock clock;
    Clock::install(&clock);
    FakeRunningApps apps;
    RunningAppsMonitor &monitor = RunningAppsMonitor::shared();
    QSignalSpy changed(&monitor, &RunningAppsMonitor::changed);
    apps.add("com.example.editor", "Editor");

    // The first question finds the list forgotten: no answer yet, a worker asked.
    EXPECT_FALSE(RunningApps::isRunning("com.example.editor"));
    ASSERT_TRUE(changed.wait());
    EXPECT_TRUE(RunningApps::isRunning("com.example.editor"));
    EXPECT_EQ(RunningApps::runningName("com.example.editor"), QStringLiteral("Editor"));

    // A second later the next question asks again; the same list is not announced.
    clock.advance(1000);
    const int asked = apps.queries();
    EXPECT_TRUE(monitor.isRunning("com.example.editor"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.refreshing(); }, 5000));
    EXPECT_EQ(apps.queries(), asked + 1);
    EXPECT_EQ(changed.size(), 1);

    apps.clear();
    ASSERT_TRUE(apps.waitUntilPublished());
    EXPECT_FALSE(RunningApps::isRunning("com.example.editor"));
    EXPECT_EQ(changed.size(), 2);
    EXPECT_FALSE(apps.queryThreads().contains(QThread::currentThread()));
    Clock::install(nullptr);
}

TEST(RunningApps, OwnersOfLibraryPaths)
{
    TempHome home;
    struct Case
    {
        QString relative;
        QStringList owners;
    } cases[] = {
        {"Library/Caches/Google/Chrome/Default/Cache", {"com.google.Chrome"}},
        {"Library/Caches/Google/Chrome Beta/x", {}}, // a sibling, not inside
        {"Library/Caches/com.google.Chrome/x", {"com.google.Chrome"}},
        {"Library/Caches/com.example.app/blob", {"com.example.app"}},
        {"Library/Caches/NoDots/blob", {}},
        {"Library/Application Support/Google/GoogleUpdater",
         {"com.google.GoogleUpdater", "com.google.Keystone", "com.google.Keystone.Agent"}},
        {"Library/Application Support/Trae CN/logs", {"cn.trae.app", "com.trae.app"}},
        {"Documents/Google/Chrome", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ownerBundleIDs(home.filePath(c.relative)), c.owners) << c.relative.toStdString();
}
