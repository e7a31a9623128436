/*
 * Drives the launch, reopen and quit paths of AppDelegate with queued timers and recording
 * services in place of real waits and starts. A test calls a delegate method, runs the queued work
 * with drain() and compares one shared string list with the expected order. Crash reports and the
 * housekeeping signal write to that same list, which places them among the service starts.
 * Settings and the motion policy are shared by the whole process, so tests reset them before they
 * rely on them. The tests without the fixture check how services are ordered and how stored
 * defaults are migrated.
 */
#include "app/AppDelegate.h"
#include "app/AppModules.h"
#include "app/ProductServices.h"
#include "design/MotionPolicy.h"
#include "foundation/Contributions.h"
#include "foundation/Defaults.h"
#include "foundation/Service.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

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
    // The delegate takes ownership of this object, so the records go through pointers into the
    // fixture, where a test can still read them. They are used unchecked: all three must be set
    // before the first timer call.
    std::vector<Pending> *queue;
    std::vector<int> *repeating;
    std::function<void()> *repeatingWork;

    // Nothing runs here. Later launch stages happen only when drain() takes them from the queue.
    void after(int ms, std::function<void()> work) override { queue->push_back({ms, std::move(work)}); }
    // Notes each interval but keeps just the latest work, which a test then calls by hand as often
    // as it likes.
    void every(int ms, std::function<void()> work) override
    {
        repeating->push_back(ms);
        *repeatingWork = std::move(work);
    }
};

// A service that notes its start and stop in a shared log.
class RecordingService final : public Service
{
public:
    // The log is borrowed and must outlive the service.
    RecordingService(QString name, QStringList *log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    QString name() const override { return m_name; }
    void start() override { *m_log << m_name; }
    // The suffix keeps a stop apart from a start in the one list, so "Notifier" and
    // "Notifier.stop" can both be looked up.
    void stop() override { *m_log << m_name + QStringLiteral(".stop"); }

private:
    QString m_name;
    QStringList *m_log;
};

// The launch order by stage, as the services name themselves.
const QList<QStringList> kStages{
    {"PowerManager", "SystemMonitor", "StatusRefresh", "StatusBarController", "Notifier", "NotchController", "Hotkeys",
     "PemmoRhythm", "LidAwake"},
    {"ClipboardHistory", "SpaceLedger", "WindowSnap", "LidDepth", "HeadGuard", "MenuBarManager",
     "DesktopWidgetController", "BrandFont"},
    {"FileWorkbench", "CaptureStudio", "ChangeGuard", "AppWatcher", "ExternalDrives", "Agenda"},
    {"Updater", "Telemetry", "WeeklyDigest", "BatteryCareMonitor", "ScreenshotAutoVesk", "AutoClean"},
};

class LaunchSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Leaves the store empty, so no test of this fixture sees settings from an earlier one.
        Defaults::useMemoryBackend();
        // The policy is a process-wide object. A flag left armed by another test would decide the
        // login launch checks.
        MotionPolicy::shared()->setRevealArmed(false);
        auto timers = std::make_unique<RecordingTimers>();
        timers->queue = &queue;
        timers->repeating = &repeating;
        timers->repeatingWork = &repeatingWork;
        delegate.setTimers(std::move(timers));
        // Reads the member when the delegate asks, so a test can still set the report after SetUp,
        // as long as it does so before launching.
        delegate.setCrashCheck([this] { return report; });
        delegate.setCrashReportSink([this](const CrashGuard::Report &r) {
            calls << QStringLiteral("WindowState.crash=%1").arg(r.consecutiveCrashes);
        });
        QObject::connect(&delegate, &AppDelegate::housekeepingDue,
                         [this] { calls << QStringLiteral("AutoClean.tick"); });
    }
    void TearDown() override { MotionPolicy::shared()->setRevealArmed(false); }

    // The program's services as recording stand-ins: each module's
    // contribution keeps its stage and gate, under its service's own name.
    Services recordedServices()
    {
        Contributions standIns;
        for (const ServiceContribution &contribution : AppModules::contributions().services()) {
            // The real service is built just to read its name and is gone at the end of this
            // statement; it is not started.
            const QString name = contribution.make()->name();
            // The name is captured by value because the maker runs after this loop round has
            // ended. The log is captured by address and has to stay where it is.
            standIns.addService(contribution.stage, contribution.gate,
                                [name, log = &calls] { return std::make_unique<RecordingService>(name, log); });
        }
        // Held by the fixture and not by a local, so it stays alive beside the delegate built from
        // its order.
        recorded = std::make_unique<ProductServices>(standIns);
        return recorded->launchOrder();
    }

    // Fires queued delays one at a time, first in first out, noting each delay.
    std::vector<int> drain()
    {
        std::vector<int> delays;
        // The queue is tested anew each round because work may queue more work: one launch call
        // leads to all the later stages here. The loop ends only when nothing new is queued.
        while (!queue.empty()) {
            // Moved out and erased before it runs, since the work may append to the queue and so
            // invalidate any reference into the vector.
            Pending next = std::move(queue.front());
            queue.erase(queue.begin());
            delays.push_back(next.ms);
            next.work();
        }
        return delays;
    }

    using Pending = RecordingTimers::Pending;
    // The one log of starts, stops, crash reports and housekeeping ticks, in the order they
    // happened.
    QStringList calls;
    std::unique_ptr<ProductServices> recorded;
    // Must stay below calls and recorded. Its initializer runs recordedServices(), which takes the
    // address of the first and assigns the second; declared later, recorded would be assigned
    // before it was constructed.
    AppDelegate delegate{recordedServices()};
    std::vector<Pending> queue;
    std::vector<int> repeating;
    std::function<void()> repeatingWork;
    CrashGuard::Report report;
};

TEST_F(LaunchSequenceTest, StartsEveryServiceInStageOrder)
{
    // The second value is the crash count and reaches the log as "WindowState.crash=1".
    report = {true, 1, std::nullopt, false};
    // Both keys must be gone after a launch: appIconStyle as soon as didFinishLaunching() returns,
    // inboxDismissed once the queue has been run.
    Defaults::shared().setValue(QStringLiteral("inboxDismissed"), true);
    Defaults::shared().setValue(QStringLiteral("appIconStyle"), QStringLiteral("x"));
    delegate.didFinishLaunching();
    EXPECT_FALSE(Defaults::shared().contains(QStringLiteral("appIconStyle")));

    // Yield before stage 1, 0.9 s before stage 2, two yields, then the
    // housekeeping check 20 s after stage 4.
    EXPECT_EQ(drain(), (std::vector<int>{0, 900, 0, 0, 20000}));
    // The crash report comes ahead of the first service, so it is handled before stage 1 starts.
    QStringList expected{"WindowState.crash=1"};
    for (const QStringList &stage : kStages)
        expected += stage;
    expected << "AutoClean.tick"; // the one-time housekeeping check
    EXPECT_EQ(calls, expected);
    // One repeating timer, registered once, at 3,600,000 ms, which is an hour.
    EXPECT_EQ(repeating, std::vector<int>{3600 * 1000});
    EXPECT_FALSE(Defaults::shared().contains(QStringLiteral("inboxDismissed")));

    // Emptied so that the single tick expected next can only come from the repeating work.
    calls.clear();
    repeatingWork();
    EXPECT_EQ(calls, QStringList{"AutoClean.tick"});
}

TEST_F(LaunchSequenceTest, TheProgramsServicesTakeTheirPlacesInTheOrder)
{
    // The program's own services, compared by name and not started. This ties kStages, which the
    // other tests use as their expectation, to the real order.
    ProductServices product;
    const AppDelegate programs(product.launchOrder());
    // Stages count from 1 and the list from 0, so stage 4 is compared with kStages.at(3).
    for (int stage = 1; stage <= 4; ++stage)
        EXPECT_EQ(programs.services().names(stage), kStages.at(stage - 1)) << stage;
}

TEST_F(LaunchSequenceTest, GatesKeepServicesOffInSafeModeAndBehindTheirSwitches)
{
    Defaults::shared().setValue(QStringLiteral("safeMode"), true);
    Defaults::shared().setValue(QStringLiteral("menuBarEnabled"), false);
    delegate.didFinishLaunching();
    drain();
    // The tick is listed because drain() also runs the delayed housekeeping check. The crash entry
    // is listed because a default report must not reach the sink.
    for (const char *off : {"NotchController", "AppWatcher", "WindowSnap", "LidDepth", "HeadGuard",
                            "StatusBarController", "AutoClean", "AutoClean.tick", "WindowState.crash=0"})
        EXPECT_FALSE(calls.contains(QString::fromLatin1(off))) << off;
    // Safe mode is not a full stop: services of stage 1 and stage 2 without such a gate still
    // start.
    EXPECT_TRUE(calls.contains(QStringLiteral("PowerManager")));
    EXPECT_TRUE(calls.contains(QStringLiteral("SpaceLedger")));
    // The housekeeping timer still runs; its check stays off.
    EXPECT_EQ(repeating.size(), 1u);
    repeatingWork();
    EXPECT_FALSE(calls.contains(QStringLiteral("AutoClean.tick")));

    // Out of safe mode, a switch turned off keeps its own service off only.
    struct Case
    {
        const char *key;
        const char *service;
    };
    for (const Case &c : {Case{"notchEnabled", "NotchController"}, Case{"watchUninstalls", "AppWatcher"},
                          Case{"menuBarEnabled", "StatusBarController"}}) {
        // An empty store drops safe mode and the previous round's switch. The same delegate
        // launches again, so gates have to be read at launch and not when the delegate is built.
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QString::fromLatin1(c.key), false);
        calls.clear();
        delegate.didFinishLaunching();
        drain();
        EXPECT_FALSE(calls.contains(QString::fromLatin1(c.service))) << c.key;
        // WindowSnap was off in safe mode above, so its start shows both that safe mode has ended
        // and that the switch touched no more than its own service.
        EXPECT_TRUE(calls.contains(QStringLiteral("WindowSnap"))) << c.key;
    }
}

TEST_F(LaunchSequenceTest, ShutsDownInReverseOrderAndMarksTheCleanExit)
{
    // The state of a running session after three crashes; a clean exit has to turn it into false
    // and 0.
    Defaults::shared().setValue(QStringLiteral("sessionRunning"), true);
    Defaults::shared().setValue(QStringLiteral("consecutiveCrashes"), 3);
    delegate.willTerminate();
    // Every service stops, started or not, the last started first.
    QStringList expected;
    // Prepending each name reverses the whole launch order: AutoClean.stop ends up first and
    // PowerManager.stop last.
    for (const QStringList &stage : kStages)
        for (const QString &name : stage)
            expected.prepend(name + ".stop");
    EXPECT_EQ(calls, expected);
    // The change guard ends first, then the temporary exports and folders go,
    // then the lid-awake session is undone.
    const QStringList steps{"ChangeGuard.stop", "CaptureStudio.stop", "FileWorkbench.stop", "LidAwake.stop"};
    // indexOf() gives -1 for a name that is absent, which would count as earliest; the full
    // comparison above covers that case.
    for (qsizetype i = 1; i < steps.size(); ++i)
        EXPECT_LT(calls.indexOf(steps.at(i - 1)), calls.indexOf(steps.at(i))) << steps.at(i).toStdString();
    // The value is optional, so this asks for a stored false. A missing key would not match.
    EXPECT_EQ(Defaults::shared().boolValue(QStringLiteral("sessionRunning")), false);
    EXPECT_EQ(Defaults::shared().intValue(QStringLiteral("consecutiveCrashes")), 0);
}

TEST_F(LaunchSequenceTest, LoginLaunchHidesTheWindowUnlessTheUserSaidNo)
{
    // 16 GiB in bytes. The ull suffix keeps the shift in 64 bits, where a plain int would
    // overflow.
    delegate.willFinishLaunching({"vesk", "--login-launch"}, 16ull << 30);
    EXPECT_TRUE(delegate.launchedAtLogin());
    delegate.didFinishLaunching();
    // Stops the test here if nothing was queued, because front() on an empty vector is undefined.
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.front().ms, 50);
    drain();
    EXPECT_TRUE(MotionPolicy::shared()->revealArmed());

    // Disarmed again, so the second launch has to leave the flag alone to pass. The first launch
    // had no silentLoginLaunch value, which counts as yes.
    MotionPolicy::shared()->setRevealArmed(false);
    queue.clear();
    Defaults::shared().setValue(QStringLiteral("silentLoginLaunch"), false);
    delegate.didFinishLaunching();
    drain();
    EXPECT_FALSE(MotionPolicy::shared()->revealArmed());

    // The same delegate gets new arguments: the login mark must be cleared, and a link argument
    // does not set it.
    delegate.willFinishLaunching({"vesk", "vesk://clean"}, 16ull << 30);
    EXPECT_FALSE(delegate.launchedAtLogin());
}

TEST_F(LaunchSequenceTest, ReopenAsksForTheMainWindowWhenNoneIsShown)
{
    // Connected before the call, since a spy records only what is emitted after its construction.
    QSignalSpy requested(&delegate, &AppDelegate::mainWindowRequested);
    delegate.handleReopen(true); // no main window exists here, so none is visible
    // Runs whatever the reopen queued, so the count covers immediate and delayed requests alike.
    drain();
    EXPECT_EQ(requested.size(), 1);
}

TEST(LaunchOrderTest, AServiceTheOrderDoesNotNameComesAfterTheNamedOnesOfItsStage)
{
    // A new module's service needs no line in the order: it starts after the
    // named services of its stage, in the order the modules added it.
    QStringList log;
    Contributions contributions;
    const auto add = [&](int stage, const char *name) {
        const QString service = QString::fromLatin1(name);
        contributions.addService(stage, {},
                                 [service, &log] { return std::make_unique<RecordingService>(service, &log); });
    };
    add(1, "Sensors");
    add(1, "Notifier");
    add(2, "Photos");
    add(1, "PowerManager");
    add(1, "Assistant");
    add(2, "BrandFont");
    const ProductServices services(contributions);
    const Services order = services.launchOrder();
    // Added as Sensors, Notifier, PowerManager, Assistant. The two named ones move to the front in
    // the order's own sequence; the other two follow as they were added.
    EXPECT_EQ(order.names(1), (QStringList{"PowerManager", "Notifier", "Sensors", "Assistant"}));
    EXPECT_EQ(order.names(2), (QStringList{"BrandFont", "Photos"}));
}

TEST(LaunchMigrationTest, NewAndExistingInstallations)
{
    const QString clip = QStringLiteral("clipboardEnabled"), snap = QStringLiteral("windowSnapEnabled"),
                  done = QStringLiteral("moreToolsDefaultsOff");
    // Taken once and used across both backend changes below, so shared() has to keep returning the
    // same object while its storage is replaced.
    Defaults &d = Defaults::shared();

    // A new installation: nothing stored, so the tools keep their own defaults.
    Defaults::useMemoryBackend();
    AppDelegate::migrateDefaults();
    EXPECT_FALSE(d.contains(clip));
    EXPECT_FALSE(d.contains(snap));
    EXPECT_EQ(d.boolValue(done), true);
    AppDelegate::migrateDefaults(); // a second launch adds nothing
    // The marker is the only key left, so neither run wrote a value for a tool.
    EXPECT_EQ(d.keys(), QStringList{done});

    // An existing one: a stored choice stays, a missing one becomes true.
    Defaults::useMemoryBackend();
    // A single stored key is enough to make the store count as an existing installation.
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
    // An empty stored value means the key is not set beforehand; an empty expected value means it
    // must still be unset afterwards.
    struct Case
    {
        quint64 memory;
        std::optional<bool> stored;
        std::optional<bool> expected;
    };
    // The limit is inclusive: exactly 8 GiB turns the setting on, one byte more writes nothing. A
    // stored choice wins on either side, so 4 GiB with false stays false.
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
