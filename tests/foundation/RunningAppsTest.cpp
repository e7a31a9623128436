#include "foundation/RunningApps.h"
#include "foundation/Clock.h"
#include "foundation/RunningAppsMonitor.h"
#include "support/FakeRunningApps.h"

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.refreshing(); }, 30000));
    EXPECT_EQ(apps.queries(), asked + 1);
    EXPECT_EQ(changed.size(), 1);

    apps.clear();
    ASSERT_TRUE(apps.waitUntilPublished());
    EXPECT_FALSE(RunningApps::isRunning("com.example.editor"));
    EXPECT_EQ(changed.size(), 2);
    EXPECT_FALSE(apps.queryThreads().contains(QThread::currentThread()));
    Clock::install(nullptr);
}
