/*
 * Covers the notch's quick actions from the stored choice to the feature they reach. The list
 * tests check how the comma-separated setting is read and changed, along with some texts shown on
 * the notch. The run tests then perform actions with a context of a started notch, a focus timer
 * and a fake host, and look at which of these changed. The runner is tested last: it keeps the
 * name of an action whose work goes on after the call and drops it when that work ends.
 */
#include "FakeActionHost.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/NotchAction.h"
#include "foundation/NotchActionHost.h"
#include "foundation/Notifier.h"
#include "notch/FocusTimer.h"
#include "notch/NotchActionRun.h"
#include "notch/NotchController.h"
#include "notch/NotchHomeRules.h"
#include "notch/NotchToolsActions.h"
#include "platform/desktop/NotificationCenter.h"
#include "support/FakeNotchSurface.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using namespace NotchAction;

TEST(NotchActionListTest, ReadsTheStoredChoice)
{
    struct Case
    {
        const char *name;
        // No value and an empty one differ: an absent setting gives the three defaults, an empty
        // text means the user chose none.
        std::optional<QString> stored;
        QList<Action> expected;
    };
    // Names must match exactly, so " release" with its blank and "Clean" with its capital are
    // passed over. Of six valid names the first four stay, and a repeated name is kept twice.
    const Case cases[] = {
        {"absent", std::nullopt, {clean, release, shelf}},
        {"empty", QString(), {}},
        {"two commas", QStringLiteral("clean,,release"), {clean, release}},
        {"a blank", QStringLiteral("clean, release"), {clean}},
        {"capital", QStringLiteral("Clean"), {}},
        {"six",
         QStringLiteral("checkup,capture,pomodoro,keepAwake,darkMode,lockScreen"),
         {checkup, capture, pomodoro, keepAwake}},
        {"repeat", QStringLiteral("shelf,shelf"), {shelf, shelf}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseList(c.stored), c.expected) << c.name;
}

TEST(NotchActionListTest, GreetsByTheHour)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    const QString late = QStringLiteral("It's late — rest soon");
    // The hours sit at the edges: 4 is still late and 5 is morning, 22 is still evening and 23 is
    // late again.
    for (const auto &[hour, text] : {std::pair{4, late}, std::pair{5, QStringLiteral("Good morning ☀️")},
                                     std::pair{11, QStringLiteral("Good afternoon 🍱")},
                                     std::pair{22, QStringLiteral("Good evening 🌙")}, std::pair{23, late}})
        EXPECT_EQ(NotchView::greeting(hour), text) << hour;
    EXPECT_EQ(NotchView::shelfCount(0), QStringLiteral("Drop files"));
    EXPECT_EQ(NotchView::shelfCount(1), QStringLiteral("1 file"));
    // The tools page's "Desktop Vesk" peek.
    EXPECT_EQ(NotchToolsActions::screenshotsToast(0).title, QStringLiteral("No screenshots to file"));
    EXPECT_EQ(NotchToolsActions::screenshotsToast(3).title, QStringLiteral("Filed 3 screenshots"));
    // None could be filed: the reason, not "nothing to file".
    const Toast refused = NotchToolsActions::screenshotsToast(0, QStringLiteral("More than 500 candidates"));
    EXPECT_EQ(refused.shownTexts(),
              std::pair(QStringLiteral("Couldn't file the screenshots"), QStringLiteral("More than 500 candidates")));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(NotchToolsActions::screenshotsToast(3).shownTexts().first, QStringLiteral("收好了 3 张截图"));
    // The language is a shared setting, so it is put back to English for what runs next.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
}

TEST(NotchActionListTest, ChipsKeepTheOrderOfChoiceAndAtMostFour)
{
    TempHome home;
    NotchActions actions;
    // An empty choice, not an absent one, which would start the list with the three defaults.
    Defaults::shared().setValue(QString::fromLatin1(listKey), QString());
    actions.toggle(QStringLiteral("checkup"));
    actions.toggle(QStringLiteral("shelf"));
    EXPECT_EQ(Defaults::shared().stringValue(QString::fromLatin1(listKey)), QStringLiteral("checkup,shelf"));
    EXPECT_EQ(actions.chosen(), (QStringList{"checkup", "shelf"}));

    actions.reset();
    EXPECT_EQ(Defaults::shared().stringValue(QString::fromLatin1(listKey)), QStringLiteral("clean,release,shelf"));
    // The shelf is chosen but left out of the home page's actions.
    EXPECT_EQ(actions.homeActions(), (QStringList{"clean", "release"}));

    actions.toggle(QStringLiteral("pomodoro"));
    // `pomodoro` has just filled the fourth place, so this one is ignored and nothing is pushed
    // out.
    actions.toggle(QStringLiteral("darkMode"));
    EXPECT_EQ(actions.chosen().size(), 4);
    EXPECT_EQ(actions.chosen(), (QStringList{"clean", "release", "shelf", "pomodoro"})) << "a fifth changes nothing";
    // Toggling a chosen action removes it, and the others keep their order.
    actions.toggle(QStringLiteral("release"));
    EXPECT_EQ(actions.chosen(), (QStringList{"clean", "shelf", "pomodoro"}));
}

class NotchActionRunTest : public ::testing::Test
{
protected:
    // The clock is installed before the notch starts; the destructor takes it back while the
    // member still exists.
    NotchActionRunTest()
    {
        Clock::install(&clock);
        windows->screenList = {ScreenInfo{QRectF(0, 0, 1280, 800), QRectF(0, 25, 1280, 775)}};
        notch.start();
    }
    ~NotchActionRunTest() override { Clock::install(nullptr); }

    // Gathers the fixture's own notch, timer and host, so a test can look at them after
    // `perform()`.
    Context context() { return {notch, timer, host}; }

    TempHome home;
    ManualClock clock;
    FakeNotchWindows *windows = new FakeNotchWindows;
    FileShelf shelf;
    NotchController notch{windows, new FakePointer, shelf};
    platform::NotificationCenter center{QStringLiteral("unix:path=/nonexistent/bus")};
    Notifier notifier{center, false};
    FocusTimer timer{notch, notifier};
    FakeActionHost host;
};

TEST_F(NotchActionRunTest, EachActionReachesItsFeature)
{
    // A quick tool run twice is as it was.
    perform(keepAwake, context());
    EXPECT_TRUE(host.isQuickToolOn(QStringLiteral("keepAwake")));
    perform(keepAwake, context());
    EXPECT_FALSE(host.isQuickToolOn(QStringLiteral("keepAwake")));

    // The pomodoro starts 25 minutes, or stops a running session of any kind.
    perform(pomodoro, context());
    EXPECT_EQ(timer.kind(), FocusTimer::Kind::pomodoro);
    EXPECT_EQ(timer.started().secsTo(timer.end()), 1500);
    // A countdown, not a pomodoro, is running now: the action stops it and does not start a
    // session of its own.
    timer.start(5, FocusTimer::Kind::countdown);
    perform(pomodoro, context());
    EXPECT_FALSE(timer.isRunning());

    // The checkup: the notch collapses, the dashboard opens, then it runs.
    notch.expand(false);
    perform(checkup, context());
    EXPECT_FALSE(notch.state()->expanded());
    // The order matters, and the two `keepAwake` runs above left no entry here.
    EXPECT_EQ(host.calls, (QStringList{"open dashboard", "checkup"}));

    // Qualified because the fixture's member `shelf` hides the action of the same name.
    perform(NotchAction::shelf, context());
    EXPECT_TRUE(notch.state()->expanded());
    EXPECT_EQ(notch.state()->page(), NotchPage::shelf);
}

TEST_F(NotchActionRunTest, TheRunnerNamesTheActionUntilItsWorkHasFinished)
{
    // The runner gets no context here, yet its work reaches the fixture's `host`, whose `capture`
    // the test finishes by hand.
    NotchActionRunner runner;
    runner.run(QStringLiteral("capture"));
    EXPECT_EQ(runner.running(), QStringLiteral("capture"));
    // A turn of the event loop alone must not end the action while the capture is pending.
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.running(), QStringLiteral("capture"));
    host.capture.finish();
    // The end of the work is delivered through the event loop, so the name is cleared only after
    // this turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.running(), QString());

    runner.run(QStringLiteral("keepAwake"));
    EXPECT_EQ(runner.running(), QString()) << "done at once";
    // An unknown name is ignored and leaves nothing marked as running.
    runner.run(QStringLiteral("nothing"));
    EXPECT_EQ(runner.running(), QString());
}

} // namespace
