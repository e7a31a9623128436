#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "cleaning/JunkModel.h"
#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/StatusPanelLink.h"
#include "monitor/SystemMonitor.h"
#include "notch/FocusTimer.h"
#include "overview/CheckupModel.h"
#include "overview/DashboardModel.h"
#include "product/Updater.h"
#include "security/SecurityModel.h"
#include "support/Await.h"
#include "support/TempHome.h"
#include "widgets/WidgetLiveState.h"

#include <QPromise>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

constexpr qint64 GB = 1'000'000'000LL;

// A checkup whose parts never run: the widgets only read the dashboard.
CheckupModel::Modules idle()
{
    const auto never = [](auto promise) { return promise.future(); };
    return {[never] { return never(QPromise<void>()); }, [never] { return never(QPromise<void>()); },
            [never] { return never(QPromise<QList<HeavyProcess>>()); }, [never] { return never(QPromise<int>()); }};
}

class WidgetWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        ShellWiring::connectWidgetState(live, dashboard, monitor, junk, navigation, WindowState::shared());
        // The Overview's own requests, as the application links them.
        QObject::connect(&dashboard, &DashboardModel::navigateRequested, &navigation,
                         [this](const QString &page) { navigation.navigate(page); });
    }
    void space(qint64 free, qint64 total)
    {
        dashboard.setDisk(free, total);
        monitor.noteStorage(total, free, 100, 10);
    }

    TempHome home;
    JunkModel junk;
    CheckupModel checkup{idle()};
    SecurityModel security;
    DashboardModel dashboard{junk, checkup, security};
    SystemMonitor monitor;
    Navigation navigation;
    WidgetLiveState live;
};

} // namespace

TEST_F(WidgetWiringTest, TheContentsFollowTheMachine)
{
    space(8 * GB, 512 * GB);
    EXPECT_EQ(live.adviceTitle(), QStringLiteral("Very low on space"));
    EXPECT_EQ(live.adviceMood(), QStringLiteral("worried"));
    EXPECT_TRUE(live.adviceWarn());
    EXPECT_TRUE(live.spaceTight());
    EXPECT_EQ(live.freeNumber() + live.freeUnit(), QStringLiteral("8GB"));
    space(300 * GB, 512 * GB);
    EXPECT_EQ(live.adviceTitle(), QStringLiteral("All good"));
    EXPECT_FALSE(live.spaceTight());
    EXPECT_FALSE(live.junkScannedOnce());
    // Not scanned yet: the advice card offers a look.
    EXPECT_TRUE(live.hasItem());
    EXPECT_EQ(live.itemTitle(), QStringLiteral("Not checked yet"));
    EXPECT_FALSE(live.itemWarn());
}

TEST_F(WidgetWiringTest, ClicksOpenWhatTheWidgetShows)
{
    space(300 * GB, 512 * GB);
    const struct
    {
        const char *kind, *page;
    } cases[] = {
        {"pemmo", "dashboard"},
        {"space", "diskMap"},
        {"performance", "monitor"},
        {"advice", "dashboard"},
    };
    for (const auto &c : cases) {
        navigation.navigate(QStringLiteral("settings"));
        live.open(QString::fromLatin1(c.kind));
        EXPECT_EQ(navigation.visiblePageID(), QString::fromLatin1(c.page)) << c.kind;
    }

    // Tight space: the advice widget asks the assistant to free some.
    space(30 * GB, 256 * GB);
    QSignalSpy asked(&dashboard, &DashboardModel::askRequested);
    live.open(QStringLiteral("advice"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().first().toString(), QStringLiteral("Free up 10 GB"));
    // So does its "Go".
    live.performItem();
    ASSERT_EQ(asked.size(), 2);

    // The cleanable widget before any scan opens the junk page and starts one.
    ASSERT_FALSE(junk.scannedOnce());
    live.open(QStringLiteral("cleanable"));
    EXPECT_EQ(navigation.visiblePageID(), QStringLiteral("junk"));
    EXPECT_TRUE(junk.scanning() || junk.scannedOnce());
    ASSERT_TRUE(awaitUntil([this] { return junk.scannedOnce() && !junk.scanning(); }));
    EXPECT_TRUE(live.junkScannedOnce());

    // Once it has scanned, a click only opens the page.
    navigation.navigate(QStringLiteral("settings"));
    QSignalSpy scanning(&junk, &JunkModel::scanningChanged);
    live.open(QStringLiteral("cleanable"));
    EXPECT_EQ(navigation.visiblePageID(), QStringLiteral("junk"));
    EXPECT_TRUE(scanning.isEmpty());
}

TEST_F(WidgetWiringTest, TheOverviewsLastCleanUpAndTotal)
{
    const QDateTime now = Clock::shared().now();
    // 2 MB deleted outright and 3 MB moved to the Trash, 1 MB of that purged
    // later, then undone.
    CleanRecord undone;
    undone.date = now.addSecs(-600);
    undone.bytes = 5'000'000;
    undone.trashedBytes = 3'000'000;
    undone.purgedBytes = 1'000'000;
    undone.schema = CleanRecord::currentSchema;
    undone.undone = true;
    CleanRecord earlier;
    earlier.date = now.addSecs(-2 * 3600);
    earlier.bytes = 2'000'000;
    earlier.schema = CleanRecord::currentSchema;

    // Every record undone: none to name; what the undo could not bring back
    // (deleted outright or purged) still counts.
    CleanHistory::save({undone});
    EXPECT_EQ(live.lastCleanText(), QStringLiteral("No clean-up yet"));
    EXPECT_EQ(live.totalFreedText(), QStringLiteral("3 MB total"));
    // The latest undone: the one before it.
    CleanHistory::save({undone, earlier});
    EXPECT_EQ(live.lastCleanText(), QStringLiteral("Last clean-up 2 hours ago · freed 2 MB"));
    EXPECT_EQ(live.totalFreedText(), QStringLiteral("5 MB total"));
    // No battery here: no label.
    EXPECT_FALSE(live.hasBattery());
}

TEST_F(WidgetWiringTest, AQuickCleanFinishesItsButtonAndADroppedAppOpensTheReview)
{
    QSignalSpy finished(&live, &WidgetLiveState::actionFinished);
    const int ticket = live.performAction(QStringLiteral("clean"));
    EXPECT_TRUE(finished.isEmpty()); // never before the press returns
    ASSERT_TRUE(awaitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished.first().first().toInt(), ticket);
    EXPECT_TRUE(junk.scannedOnce());

    // A dropped application opens in the uninstaller's review.
    live.dropApp(QUrl::fromLocalFile(home.path() + QStringLiteral("/Applications/Demo.app")));
    EXPECT_EQ(Navigation::shared().visiblePageID(), QStringLiteral("uninstaller"));
}

TEST_F(WidgetWiringTest, APomodoroButtonRunsTheNotchsFocusTimerAndShowsStopWhileItRuns)
{
    QSignalSpy finished(&live, &WidgetLiveState::actionFinished);
    live.performAction(QStringLiteral("pomodoro"));
    ASSERT_TRUE(awaitUntil([&] { return finished.count() == 1; }));
    EXPECT_TRUE(FocusTimer::shared().isRunning());
    EXPECT_TRUE(live.focusRunning());
    EXPECT_TRUE(live.actionsOn().value(QStringLiteral("pomodoro")).toBool());
    EXPECT_EQ(live.actionTitles().value(QStringLiteral("pomodoro")).toString(), QStringLiteral("Stop"));

    // A second press ends the session, as the notch's button does.
    live.performAction(QStringLiteral("pomodoro"));
    ASSERT_TRUE(awaitUntil([&] { return finished.count() == 2; }));
    EXPECT_FALSE(FocusTimer::shared().isRunning());
    EXPECT_FALSE(live.focusRunning());
    EXPECT_EQ(live.actionTitles().value(QStringLiteral("pomodoro")).toString(), QStringLiteral("Pomodoro"));
}

// The advice the widgets and the status panel show is written when the
// machine changes; a change of language alone writes it again, in the new
// language, with nothing else happening.
TEST_F(WidgetWiringTest, TheAdviceIsWrittenAgainInANewLanguage)
{
    Updater updater{Updater::Options{}};
    ShellWiring::connectStatusPanel(dashboard, monitor, updater, navigation, WindowState::shared());
    space(8 * GB, 512 * GB);
    const struct
    {
        const char *lang, *title, *detail;
    } cases[] = {
        {"en", "Very low on space", "Only 8 GB left — tap to free some"},
        {"zh", "空间很紧张", "只剩 8 GB，点我腾一些"},
        {"en", "Very low on space", "Only 8 GB left — tap to free some"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lang);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.lang));
        EXPECT_EQ(live.adviceTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(live.adviceDetail(), QString::fromUtf8(c.detail));
        const std::optional<StatusPanelLink::Advice> panel = StatusPanelLink::shared().advice();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->title, QString::fromUtf8(c.title));
        EXPECT_EQ(panel->detail, QString::fromUtf8(c.detail));
    }
    StatusPanelLink::shared().link({});
    StatusPanelLink::shared().setAdvice(std::nullopt);
}
