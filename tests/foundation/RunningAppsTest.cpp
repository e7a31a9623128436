#include "foundation/RunningApps.h"
#include "foundation/Clock.h"
#include "foundation/ItemOwners.h"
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

namespace {

// A list that changes without telling anyone, as processes end between two
// looks of the product's snapshot.
class QuietList : public platform::RunningApplications
{
public:
    QuietList() { install(this); }
    ~QuietList() override
    {
        install(nullptr);
        RunningApps::resetSnapshot();
    }
    QList<platform::RunningApplication> list() const override
    {
        const QMutexLocker lock(&mutex);
        return apps;
    }
    bool terminate(const platform::RunningApplication &) override { return false; }
    bool hasTerminated(const platform::RunningApplication &) const override { return false; }

    mutable QMutex mutex;
    QList<platform::RunningApplication> apps;
};

} // namespace

// The deletion engine's "is its application running?" holds a file back only
// while the application really runs: one that quit a moment after the
// snapshot was taken no longer keeps its caches.
TEST(RunningApps, AnApplicationThatQuitWithinTheSecondHoldsNothingBack)
{
    ManualClock clock;
    Clock::install(&clock);
    RunningApps::resetSnapshot();
    QuietList apps;
    platform::RunningApplication editor;
    editor.pid = 4242;
    editor.bundleIdentifier = QStringLiteral("com.example.editor");
    editor.localizedName = QStringLiteral("Editor");
    apps.apps = {editor};
    FileItem cache;
    cache.url = QStringLiteral("/tmp/none/Library/Caches/com.example.editor");
    cache.stoppedOwnerIDs = {editor.bundleIdentifier};
    const auto reasonOnAWorker = [&] {
        std::optional<QString> reason;
        std::thread([&] { reason = liveBlockReason(cache); }).join();
        return reason;
    };
    EXPECT_TRUE(reasonOnAWorker().has_value());

    {
        const QMutexLocker lock(&apps.mutex);
        apps.apps.clear();
    }
    clock.advance(200);
    EXPECT_TRUE(isRunningOnAWorker(editor.bundleIdentifier)); // the snapshot still says so
    EXPECT_EQ(reasonOnAWorker(), std::nullopt);
    Clock::install(nullptr);
}
