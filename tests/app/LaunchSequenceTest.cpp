#include "app/AppDelegate.h"
#include "app/ServiceHooks.h"
#include "foundation/Defaults.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Records every delay asked of it; the test fires them in order.
class RecordingTimers : public AppDelegate::Timers
{
public:
    struct Pending
    {
        int ms;
        std::function<void()> work;
    };
    std::vector<Pending> *queue;
    std::vector<int> *repeating;
    std::function<void()> *repeatingWork;

    void after(int ms, std::function<void()> work) override { queue->push_back({ms, std::move(work)}); }
    void every(int ms, std::function<void()> work) override
    {
        repeating->push_back(ms);
        *repeatingWork = std::move(work);
    }
};

class LaunchSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        hooks.clear();
        auto timers = std::make_unique<RecordingTimers>();
        timers->queue = &queue;
        timers->repeating = &repeating;
        timers->repeatingWork = &repeatingWork;
        delegate.setTimers(std::move(timers));
        delegate.setCrashCheck([this] { return report; });
        delegate.setCrashReportSink([this](const CrashGuard::Report &r) { calls << QStringLiteral("AppState.crash=%1").arg(r.consecutiveCrashes); });
        for (const QString &name : everyName())
            hooks.set(name, [this, name] { calls << name; });
        hooks.setQuery(QStringLiteral("SpaceLedgerModel.isAutoRecordOn"), [this] { return autoRecord; });
    }
    void TearDown() override { hooks.clear(); }

    static QStringList everyName()
    {
        QStringList names;
        for (int stage = 1; stage <= 4; ++stage)
            names += AppDelegate::stageOperations(stage);
        names << QStringLiteral("AutoClean.tick") << QStringLiteral("revealArmed") << QStringLiteral("ChangeGuard.stop")
              << QStringLiteral("CaptureStudio.removeTemporaryExports")
              << QStringLiteral("FileWorkbench.removeTemporaryFolders")
              << QStringLiteral("QuickToolsModel.checkLidAwake(true)") << QStringLiteral("MemoryTrim.relieve");
        return names;
    }

    // Fires queued delays one at a time, first in first out, noting each delay.
    std::vector<int> drain()
    {
        std::vector<int> delays;
        while (!queue.empty()) {
            Pending next = std::move(queue.front());
            queue.erase(queue.begin());
            delays.push_back(next.ms);
            next.work();
        }
        return delays;
    }

    using Pending = RecordingTimers::Pending;
    ServiceHooks hooks;
    AppDelegate delegate{hooks};
    std::vector<Pending> queue;
    std::vector<int> repeating;
    std::function<void()> repeatingWork;
    CrashGuard::Report report;
    bool autoRecord = true;
    QStringList calls;
};

TEST_F(LaunchSequenceTest, StartsEveryServiceInStageOrder)
{
    report = {true, 1, std::nullopt, false};
    Defaults::shared().setValue(QStringLiteral("inboxDismissed"), true);
    Defaults::shared().setValue(QStringLiteral("appIconStyle"), QStringLiteral("x"));
    delegate.didFinishLaunching();
    EXPECT_FALSE(Defaults::shared().contains(QStringLiteral("appIconStyle")));

    // Yield before stage 1, 0.9 s before stage 2, two yields, then the
    // housekeeping check 20 s after stage 4.
    EXPECT_EQ(drain(), (std::vector<int>{0, 900, 0, 0, 20000}));
    const QStringList expected{
        "AppState.crash=1",
        // stage 1
        "PowerManager.start", "SystemMonitor.start", "StatusBarController.install", "Notifier.setUp",
        "NotchController.start", "Hotkeys.installHandler", "Hotkeys.registerAll", "PemmoRhythm.start",
        "QuickToolsModel.checkLidAwake(false)",
        // stage 2
        "ClipboardHistory.start", "SpaceLedgerModel.load", "SpaceLedgerModel.scheduleDaily", "WindowSnap.start",
        "LidDepth.start", "HeadGuard.start", "MenuBarManager.start", "DesktopWidgetController.start",
        "prefetchAppFonts",
        // stage 3
        "ChangeGuard.start", "AppWatcher.start", "ExternalDrives.start", "Agenda.start",
        // stage 4
        "Updater.start", "Telemetry.start", "WeeklyDigest.start", "BatteryCareMonitor.start",
        "ScreenshotAutoVesk.start",
        // the one-time housekeeping check
        "AutoClean.tick"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(repeating, std::vector<int>{3600 * 1000});
    EXPECT_FALSE(Defaults::shared().contains(QStringLiteral("inboxDismissed")));

    calls.clear();
    repeatingWork();
    EXPECT_EQ(calls, QStringList{"AutoClean.tick"});
}

TEST_F(LaunchSequenceTest, GatesKeepServicesOffInSafeModeAndBehindTheirSwitches)
{
    Defaults::shared().setValue(QStringLiteral("safeMode"), true);
    Defaults::shared().setValue(QStringLiteral("menuBarEnabled"), false);
    autoRecord = false;
    delegate.didFinishLaunching();
    drain();
    for (const char *off : {"NotchController.start", "AppWatcher.start", "WindowSnap.start", "LidDepth.start",
                            "HeadGuard.start", "StatusBarController.install", "SpaceLedgerModel.scheduleDaily",
                            "AutoClean.tick", "AppState.crash=0"})
        EXPECT_FALSE(calls.contains(QString::fromLatin1(off))) << off;
    EXPECT_TRUE(calls.contains(QStringLiteral("PowerManager.start")));
    EXPECT_TRUE(calls.contains(QStringLiteral("SpaceLedgerModel.load")));
    // The housekeeping timer still runs; its check stays off.
    EXPECT_EQ(repeating.size(), 1u);
}

TEST_F(LaunchSequenceTest, ShutsDownInOrderAndMarksTheCleanExit)
{
    Defaults::shared().setValue(QStringLiteral("sessionRunning"), true);
    Defaults::shared().setValue(QStringLiteral("consecutiveCrashes"), 3);
    delegate.willTerminate();
    EXPECT_EQ(calls, (QStringList{"ChangeGuard.stop", "CaptureStudio.removeTemporaryExports",
                                  "FileWorkbench.removeTemporaryFolders", "QuickToolsModel.checkLidAwake(true)"}));
    EXPECT_EQ(Defaults::shared().boolValue(QStringLiteral("sessionRunning")), false);
    EXPECT_EQ(Defaults::shared().intValue(QStringLiteral("consecutiveCrashes")), 0);
}

TEST_F(LaunchSequenceTest, LoginLaunchHidesTheWindowUnlessTheUserSaidNo)
{
    delegate.willFinishLaunching({"vesk", "--login-launch"}, 16ull << 30);
    EXPECT_TRUE(delegate.launchedAtLogin());
    delegate.didFinishLaunching();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.front().ms, 50);
    drain();
    EXPECT_TRUE(calls.contains(QStringLiteral("revealArmed")));

    calls.clear();
    queue.clear();
    Defaults::shared().setValue(QStringLiteral("silentLoginLaunch"), false);
    delegate.didFinishLaunching();
    drain();
    EXPECT_FALSE(calls.contains(QStringLiteral("revealArmed")));

    delegate.willFinishLaunching({"vesk", "vesk://clean"}, 16ull << 30);
    EXPECT_FALSE(delegate.launchedAtLogin());
}

TEST(LaunchMigrationTest, NewAndExistingInstallations)
{
    const QString clip = QStringLiteral("clipboardEnabled"), snap = QStringLiteral("windowSnapEnabled"),
                  done = QStringLiteral("moreToolsDefaultsOff");
    Defaults &d = Defaults::shared();

    // A new installation: nothing stored, so the tools keep their own defaults.
    Defaults::useMemoryBackend();
    AppDelegate::migrateDefaults();
    EXPECT_FALSE(d.contains(clip));
    EXPECT_FALSE(d.contains(snap));
    EXPECT_EQ(d.boolValue(done), true);
    AppDelegate::migrateDefaults(); // a second launch adds nothing
    EXPECT_EQ(d.keys(), QStringList{done});

    // An existing one: a stored choice stays, a missing one becomes true.
    Defaults::useMemoryBackend();
    d.setValue(clip, false);
    AppDelegate::migrateDefaults();
    EXPECT_EQ(d.boolValue(clip), false);
    EXPECT_EQ(d.boolValue(snap), true);
    EXPECT_EQ(d.boolValue(done), true);
}

TEST(LaunchMigrationTest, ReducedEffectsAtEightGibibytesOrLess)
{
    constexpr quint64 gib = 1ull << 30;
    const QString key = QStringLiteral("reducedEffects");
    struct Case
    {
        quint64 memory;
        std::optional<bool> stored;
        std::optional<bool> expected;
    };
    for (const Case &c : {Case{8 * gib, {}, true}, Case{8 * gib + 1, {}, {}}, Case{16 * gib, {}, {}},
                          Case{4 * gib, false, false}, Case{16 * gib, true, true}}) {
        Defaults::useMemoryBackend();
        if (c.stored)
            Defaults::shared().setValue(key, *c.stored);
        AppDelegate::applyReducedEffects(c.memory);
        EXPECT_EQ(Defaults::shared().boolValue(key), c.expected) << c.memory;
    }
}

} // namespace
