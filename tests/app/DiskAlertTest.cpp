// The low-disk alert: tight or critical space alerts at most once per 12
// hours, every storage sample of the system monitor reaches it, and it
// keeps quiet for unknown figures; the monitor samples on its own clock.
#include "app/DiskAlert.h"
#include "app/AppSettings.h"
#include "app/Messages.h"
#include "app/ShellWiring.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "monitor/StatusRefreshService.h"
#include "monitor/SystemMonitor.h"
#include "monitor/SystemStatus.h"
#include "support/FakeSystemStatus.h"
#include "support/TempHome.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr qint64 gb = 1'000'000'000;
constexpr qint64 total = 500 * gb;
constexpr qint64 tightFree = 15 * gb; // level 2: below the 40 GB threshold, above 10 GB

class DiskAlertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Clock::install(&clock);
        Messages::shared().setToast(std::nullopt);
    }
    void TearDown() override
    {
        Clock::install(nullptr);
        Messages::shared().setToast(std::nullopt);
    }

    // Whether a sample of `free` bytes alerted; the toast is cleared again.
    bool alerts(qint64 free)
    {
        Messages::shared().setToast(std::nullopt);
        SystemMonitor::shared().noteStorage(total, free, 16 * gb, 8 * gb);
        const bool shown = Messages::shared().toast().has_value();
        Messages::shared().setToast(std::nullopt);
        return shown;
    }

    TempHome home;
    ManualClock clock;
};

} // namespace

TEST_F(DiskAlertTest, AtMostOncePerTwelveHours)
{
    ShellWiring::connectShared(); // storage samples reach the alert

    EXPECT_FALSE(Defaults::shared().contains(QStringLiteral("diskAlertEnabled"))); // absent means on
    EXPECT_TRUE(alerts(tightFree));
    const std::optional<QDateTime> first = Defaults::shared().dateValue(QStringLiteral("lastDiskAlert"));
    EXPECT_EQ(first, clock.now());

    struct Step
    {
        const char *name;
        qint64 advanceMs;
        qint64 free;
        bool expected;
    } steps[] = {
        {"again 6 h later", 6 * 3600 * 1000LL, tightFree, false},
        {"exactly 43,200 s after the first", 6 * 3600 * 1000LL, tightFree, false},
        {"free 0 is an unknown figure", 1000, 0, false},
        {"plenty of space", 0, 300 * gb, false},
        {"critical, past the 12 hours", 0, 5 * gb, true},
    };
    for (const Step &step : steps) {
        clock.advance(step.advanceMs);
        EXPECT_EQ(alerts(step.free), step.expected) << step.name;
    }
}

TEST_F(DiskAlertTest, ToastTextsAndSwitches)
{
    Messages::shared().setToast(std::nullopt);
    DiskAlert::check(tightFree, total);
    const std::optional<Toast> toast = Messages::shared().toast();
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(toast->title, QStringLiteral("Only 15 GB free"));
    EXPECT_EQ(toast->detail, QStringLiteral("Time for a clean-up"));
    EXPECT_EQ(toast->symbol, QStringLiteral("externaldrive.badge.exclamationmark"));
    EXPECT_FALSE(toast->inTrash);

    struct Case
    {
        const char *key;
        QVariant value;
        bool expected;
    } cases[] = {
        {"diskAlertEnabled", false, false},
        {"diskAlertEnabled", QStringLiteral("no"), true}, // not a Bool: counts as on
        {"safeMode", true, false},
    };
    for (const Case &c : cases) {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QString::fromLatin1(c.key), c.value);
        Messages::shared().setToast(std::nullopt);
        DiskAlert::check(tightFree, total);
        EXPECT_EQ(Messages::shared().toast().has_value(), c.expected) << c.key;
    }
}

// The application's own switches are on unless a bool false is stored.
TEST(AppSettingsTest, SwitchesOnUnlessStoredOff)
{
    struct Row
    {
        const char *name;
        QVariant stored; // invalid: absent
        bool expected;
    } rows[] = {
        {"missing", QVariant(), true},
        {"stored off", false, false},
        {"stored on", true, true},
        {"a string \"false\"", QStringLiteral("false"), true},
    };
    for (const Setting<bool> *setting : {&AppSettings::diskAlertEnabled, &AppSettings::onDeviceModel}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(setting->key().toStdString() + ": " + row.name);
            Defaults::useMemoryBackend();
            Defaults::shared().setValue(setting->key(), row.stored);
            EXPECT_EQ(setting->get(), row.expected);
        }
    }
    Defaults::useMemoryBackend();
}

// The alert is judged on the monitor's own clock: a pass at start, then one
// every 30 seconds, each reading the figures off the GUI thread.
TEST_F(DiskAlertTest, TheMonitorsPassesJudgeItOnTheirOwnClock)
{
    // The figures are the test's before anything is wired that may read them.
    FakeVolumes volumes;
    volumes.figures.ok = true;
    volumes.figures.total = total;
    volumes.figures.available = tightFree;
    FakeMemoryStats memory;
    ShellWiring::connectShared();
    StatusRefreshService monitor;

    monitor.start();
    ASSERT_TRUE(QTest::qWaitFor([] { return Messages::shared().toast().has_value(); }, 30000));
    EXPECT_EQ(Messages::shared().toast()->title, QStringLiteral("Only 15 GB free"));
    Messages::shared().setToast(std::nullopt);
    EXPECT_EQ(monitor.timer().remainingMs(), StatusRefreshService::intervalMs);

    // Twelve hours and a pass later it speaks again; no status refresh asked.
    clock.advance(12 * 3600 * 1000LL + 1000);
    const int before = SystemMonitor::shared().storageRevision();
    monitor.timer().check();
    ASSERT_TRUE(QTest::qWaitFor([&] { return SystemMonitor::shared().storageRevision() > before; }, 30000));
    EXPECT_TRUE(Messages::shared().toast().has_value());
    EXPECT_TRUE(monitor.timer().isActive());

    monitor.stop();
    EXPECT_FALSE(monitor.timer().isActive());
}

// A test that installs no figures of its own reads the tests' roomy disk,
// never the machine's: the shell wired and the status read, no alert shows
// however full the disk that runs the tests is.
TEST_F(DiskAlertTest, ATestWithoutFiguresOfItsOwnReadsARoomyDisk)
{
    ShellWiring::connectShared();
    const int before = SystemMonitor::shared().storageRevision();
    SystemStatus::shared().refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return SystemMonitor::shared().storageRevision() > before; }, 30000));
    EXPECT_EQ(SystemStatus::shared().disk().total, 500 * gb);
    EXPECT_EQ(SystemStatus::shared().disk().free, 300 * gb);
    EXPECT_FALSE(Messages::shared().toast().has_value());
}
