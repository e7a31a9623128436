/*
 * Checks the small figure that keeps the user company: when it hops and speaks on a page change,
 * when its life loop rests, and how it draws the shared appearance and gaze. Two kinds of time are
 * at work. The brain's timeline moves only when a test advances it on the fixture's manual clock,
 * while the fades and movements of the QML items run in real time and are waited for. Greeted
 * pages, the appearance, the gaze and the settings are shared by the whole process, so tests reset
 * what they change.
 */
#include "MascotFixture.h"
#include "design/DesignSettings.h"
#include "foundation/CoreSettings.h"
#include "mascot/MascotSettings.h"
#include "mascot/PemmoAppearance.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoCompanionState.h"
#include "mascot/PemmoGaze.h"
#include "mascot/PemmoMemory.h"
#include "mascot/PemmoMiniRules.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cmath>

namespace {

const QString kViews = QStringLiteral(VESK_MASCOT_TEST_VIEWS);

// The page companion in its strip of sidebar, on the fixture's manual clock:
// arrivals are page changes, time moves only through the brain's timeline.
class CompanionViewTest : public MascotFixture
{
protected:
    // Greeted pages are remembered for the whole process, so a page greeted by an earlier test
    // would stay silent in this one.
    void SetUp() override
    {
        MascotFixture::SetUp();
        PemmoCompanionState::forgetGreetings();
    }
    void TearDown() override
    {
        // The window goes first: its brain has been given a pointer to the fixture's senses, so it
        // must not outlive them.
        harness.reset();
        DesignSettings::reducedEffects.set(false);
        PemmoCompanionState::forgetGreetings();
        MascotFixture::TearDown();
    }
    // Loads a new host window and points `window`, `companion` and `brain` at its parts. Returns
    // false as soon as one of them is missing, since the helpers below use the pointers unchecked.
    // A second call within a test replaces them all.
    bool open()
    {
        harness = std::make_unique<ViewHarness>();
        window = harness->loadWindow(QUrl::fromLocalFile(kViews + QStringLiteral("/CompanionHost.qml")));
        if (!window)
            return false;
        companion = SceneItems::named(window->contentItem(), QStringLiteral("companion"));
        if (!companion)
            return false;
        brain = companion->property("brain").value<PemmoBrain *>();
        // The brain is given the fixture's senses before the first page change, so what it
        // perceives is under the test's control.
        if (brain)
            brain->setSenses(&senses);
        return brain != nullptr;
    }
    // Setting a new page is what the companion takes for an arrival; setting the page it already
    // shows changes nothing and counts as none.
    void go(const char *page) { companion->setProperty("page", QString::fromLatin1(page)); }
    // Converts seconds to whole milliseconds and moves the brain there at once, so run(0.2) is 200
    // ms on the manual clock and no real waiting. QML animations do not advance with it.
    void run(double seconds) { brain->timeline().advance(clock, qint64(seconds * 1000)); }
    // No bubble is turned into an empty string, so tests can compare silence and words in the same
    // way.
    QString bubble() const { return brain->bubble().value_or(QString()); }
    int arrivals() const { return companion->property("arrivals").toInt(); }

    std::unique_ptr<ViewHarness> harness;
    // These pointers are not owned here; they refer to parts of the harness's window and are good
    // until the next open() or TearDown().
    QQuickWindow *window = nullptr;
    QQuickItem *companion = nullptr;
    PemmoBrain *brain = nullptr;
};

TEST_F(CompanionViewTest, OnlyTheNewestArrivalSpeaksAfterTheHop)
{
    ASSERT_TRUE(open()) << harness->errors().toStdString();
    EXPECT_EQ(arrivals(), 0) << "the first page shown is no arrival";
    go("junk");
    run(0.2);
    go("apps");
    EXPECT_EQ(arrivals(), 2);
    // By now 0.4 s have passed since the first arrival but only 0.2 s since the second. The next
    // step brings the second to 0.5 s, and the line that appears is for that page.
    run(0.2);
    EXPECT_EQ(bubble(), QString()) << "nothing before the hop";
    run(0.3);
    EXPECT_EQ(bubble(), QStringLiteral("Which app is moving out?"));
    // The first page was left before its line was said, so it does not count as greeted and may
    // still speak on a later visit.
    EXPECT_FALSE(PemmoCompanionState::greeted(QStringLiteral("junk")));
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
}

TEST_F(CompanionViewTest, AGreetedPageIsSilentUntilTheNextRun)
{
    ASSERT_TRUE(open());
    go("settings");
    run(1);
    EXPECT_EQ(bubble(), QStringLiteral("Tweak away"));
    QQuickItem *said = nullptr;
    // The fade-in runs in real time, so the event loop has to turn. The item is looked up again on
    // each try because it may not be there at first; the limit is 30 seconds, but the wait ends as
    // soon as the bubble is fully visible.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said = SceneItems::named(window->contentItem(), QStringLiteral("miniBubble"));
            return said && said->opacity() == 1;
        },
        30000));
    // Runs past the end of the line on the brain's clock only. No real time is given to the
    // fade-out, so the item is still visible when its opacity is read.
    run(3);
    ASSERT_EQ(bubble(), QString());
    // The bubble fades out with its words still in it, not as a blank pill.
    EXPECT_GT(said->opacity(), 0.0);
    EXPECT_EQ(said->property("text").toString(), QStringLiteral("Tweak away"));
    // Another page has to come in between, because only a change of page is an arrival.
    go("dashboard");
    run(1);
    go("settings");
    run(1);
    EXPECT_EQ(bubble(), QString()) << "greeted once in this run";

    // A new process knows no greeted pages; the Chinese line this time.
    PemmoCompanionState::forgetGreetings();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    ASSERT_TRUE(open());
    go("settings");
    run(1);
    EXPECT_EQ(bubble(), QString::fromUtf8("想怎么调都行"));
}

TEST_F(CompanionViewTest, QuietOrSimpleOrLinelessPagesOnlyHop)
{
    // Each row has one reason for silence. The last keeps chatter on and simple mode off, so only
    // the page without a line can be the cause.
    const struct
    {
        const char *name;
        int chatty;
        bool simple;
        const char *page;
    } rows[] = {
        {"chatty 0", 0, false, "junk"},
        {"simple mode", 1, true, "junk"},
        {"a page without a line", 1, false, "journal"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        MascotSettings::pemmoChatty.set(row.chatty);
        CoreSettings::simpleMode.set(row.simple);
        ASSERT_TRUE(open());
        go(row.page);
        EXPECT_EQ(arrivals(), 1);
        // Stops early enough to catch the hop in progress; the longer run after it leaves ample
        // time for a line that must not come.
        run(0.6);
        EXPECT_GT(brain->hop(), 0) << "the brain hops";
        run(3);
        EXPECT_EQ(bubble(), QString());
        // Silence must not use up the greeting, so the page can still speak once the settings
        // allow it.
        EXPECT_FALSE(PemmoCompanionState::greeted(QString::fromLatin1(row.page)));
    }
    // The settings are shared by the whole process, so the values that let the companion speak are
    // put back for later tests.
    MascotSettings::pemmoChatty.set(1);
    CoreSettings::simpleMode.set(false);
}

TEST_F(CompanionViewTest, ReducedMotionSpeaksAtOnceWithoutHopOrGaze)
{
    // Set before the window opens, so the companion never starts an ordinary hop.
    DesignSettings::reducedEffects.set(true);
    ASSERT_TRUE(open());
    QQuickItem *mini = SceneItems::named(window->contentItem(), QStringLiteral("companionMini"));
    ASSERT_NE(mini, nullptr);
    // The pointer right of the figure: reduced motion keeps the eyes centred.
    PemmoGaze::shared().update(QPointF(330, 120));
    go("security");
    // No run() stands between the page change and this check, so the line has to appear without
    // the timeline moving.
    EXPECT_EQ(bubble(), QStringLiteral("I'm on guard")) << "no wait before the line";
    EXPECT_EQ(brain->targetHop(), 0) << "no hop";
    EXPECT_EQ(mini->property("gaze").toPointF(), QPointF(0, 0));
    // Thinking would animate the eyes; with reduced motion the timeline stays paused.
    mini->setProperty("thinking", true);
    SceneItems::settle();
    EXPECT_FALSE(mini->property("live").toBool());
    EXPECT_EQ(mini->property("t").toDouble(), 0);
    EXPECT_EQ(mini->property("gaze").toPointF(), QPointF(0, 0));
    // The gaze is shared by the whole program; clearing it keeps this pointer position from
    // turning the eyes in a later test.
    PemmoGaze::shared().update(std::nullopt);
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
}

TEST_F(CompanionViewTest, EveryPageWithALineInBothLanguages)
{
    const char *pages[] = {"clean",      "junk",        "apps",     "uninstaller", "space",
                           "diskMap",    "system",      "settings", "photos",      "similarPhotos",
                           "largeFiles", "batteryCare", "security", "clipboard"};
    for (const char *lang : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString folder = SceneItems::screensDir(QStringLiteral("mascot/companion/") + QString::fromLatin1(lang));
        for (const char *page : pages) {
            SCOPED_TRACE(page);
            // Greetings are cleared and the window is loaded anew for each page and language,
            // since a page already greeted in English would say nothing in Chinese.
            PemmoCompanionState::forgetGreetings();
            ASSERT_TRUE(open());
            go(page);
            // Long enough for the hop and the start of the line, and short enough that the bubble
            // is still up for the picture.
            run(1.2);
            ASSERT_EQ(bubble(), PemmoCompanionState::line(QString::fromLatin1(page)).value_or(QString()));
            // The bubble fades and grows in before the picture.
            QQuickItem *shown = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    shown = SceneItems::named(window->contentItem(), QStringLiteral("miniBubble"));
                    return shown && shown->opacity() == 1 && shown->scale() == 1;
                },
                30000));
            // And the hop has landed.
            QQuickItem *arrival = SceneItems::named(window->contentItem(), QStringLiteral("companionArrival"));
            ASSERT_NE(arrival, nullptr);
            // `v` runs to 1 as the arrival movement ends; a picture taken sooner could show the
            // figure in mid-air.
            ASSERT_TRUE(QTest::qWaitFor([&] { return arrival->property("v").toDouble() == 1.0; }, 30000));
            SceneItems::savePicture(window, folder, QString::fromLatin1(page));
            EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
        }
    }
}

// The small figure: shared brains, the thinking eyes and the mood it wears.
class MiniViewTest : public MascotFixture
{};

TEST_F(MiniViewTest, TwoMinisOnOneBrainShowOneBubble)
{
    // Declared before the harness, so it is destroyed after it and the figures never point at a
    // brain that is gone.
    PemmoBrain brain;
    brain.setSenses(&senses);
    ViewHarness harness;
    QQuickWindow *window = harness.loadWindow(QUrl::fromLocalFile(kViews + QStringLiteral("/TwoMinis.qml")));
    ASSERT_NE(window, nullptr) << harness.errors().toStdString();
    // The host page hands this one brain to both figures, so a single say() has to reach the two
    // of them.
    window->setProperty("brain", QVariant::fromValue(&brain));
    brain.say(QStringLiteral("Hello there"), 5);
    SceneItems::settle();
    for (const char *name : {"left", "right"}) {
        QQuickItem *mini = SceneItems::named(window->contentItem(), QString::fromLatin1(name));
        ASSERT_NE(mini, nullptr);
        EXPECT_EQ(mini->property("bubbleText").toString(), QStringLiteral("Hello there")) << name;
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A closed or minimized window leaves the program active: the small figures'
// life loop (blinks, squishes, a redraw at each step) rests until the window
// is back, whether or not the host asks for an active program.
TEST_F(MiniViewTest, LifeLoopRestsWhileItsWindowIsClosedOrMinimized)
{
    // `leave` is a plain function pointer, so the lambdas in the table must not capture anything.
    struct Case
    {
        const char *name;
        bool requireActive;
        void (*leave)(QWindow *);
    };
    const Case cases[] = {
        {"closed", true, [](QWindow *w) { w->hide(); }},
        {"minimized", true, [](QWindow *w) { w->showMinimized(); }},
        {"closed, any program state", false, [](QWindow *w) { w->hide(); }},
        {"minimized, any program state", false, [](QWindow *w) { w->showMinimized(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PemmoBrain brain;
        brain.setSenses(&senses);
        ViewHarness harness;
        QQuickWindow *window = harness.loadWindow(QUrl::fromLocalFile(kViews + QStringLiteral("/TwoMinis.qml")));
        ASSERT_NE(window, nullptr) << harness.errors().toStdString();
        // Set before the brain is handed over, so the figures already know whether they need an
        // active program when they start driving it.
        for (const char *name : {"left", "right"})
            SceneItems::named(window->contentItem(), QString::fromLatin1(name))
                ->setProperty("requireActive", c.requireActive);
        window->setProperty("brain", QVariant::fromValue(&brain));
        window->requestActivate();
        // The name of the running mode depends on the host's wish: `miniActive` when an active
        // program is required, `mini` when it is not.
        const QString living = QString::fromLatin1(c.requireActive ? "miniActive" : "mini");
        // The loop has to be seen running first; otherwise the `off` awaited below could simply be
        // a brain that never started.
        ASSERT_TRUE(QTest::qWaitFor([&] { return brain.mode() == living; }, 30000)) << brain.mode().toStdString();

        c.leave(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return brain.mode() == QLatin1String("off"); }, 30000))
            << brain.mode().toStdString();
        // showNormal() undoes hiding as well as minimizing, so the cases share one way back.
        // Activation is asked for again because `miniActive` depends on it.
        window->showNormal();
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([&] { return brain.mode() == living; }, 30000)) << brain.mode().toStdString();
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

// QML reaches the program's one appearance and gaze, not instances of its
// own: what C++ sets there is what the small figure draws.
TEST_F(MiniViewTest, DrawsTheSharedStageAndLooksAtTheSharedPointer)
{
    PemmoMemory memory = PemmoMemory::firstMeeting(clock.now());
    memory.affinity = 42;
    PemmoMemory::save(memory);
    // Saving alone does not move the shared appearance in this test; refresh() makes it read the
    // stored 42, which lies in the cup stage.
    PemmoAppearance::shared().refresh(clock.now());
    ASSERT_EQ(PemmoAppearance::shared().stage(), PemmoStage::cup);

    ViewHarness harness;
    QQuickItem *mini = harness.load(QStringLiteral("Vesk.Mascot"), QStringLiteral("PemmoMini"),
                                    {{QStringLiteral("size"), 80.0}}, QSize(80, 80));
    ASSERT_NE(mini, nullptr) << harness.errors().toStdString();
    // Types made by the QML engine can carry a generated suffix in their class name, so only the
    // beginning is compared.
    QQuickItem *canvas = SceneItems::find(mini, [](const QQuickItem &item) {
        return QLatin1String(item.metaObject()->className()).startsWith(QLatin1String("PemmoFigureCanvas"));
    });
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->property("stage").toString(), QStringLiteral("cup"));
    // From here only the stored memory and the shared appearance change. The figure is not
    // touched, so the new stage can reach it only through that shared object.
    memory.affinity = 120;
    PemmoMemory::save(memory);
    PemmoAppearance::shared().refresh(clock.now());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return canvas->property("stage").toString() == QLatin1String("unmolding"); }, 30000))
        << "still " << canvas->property("stage").toString().toStdString();

    // A point far to the right of the figure, so a positive x proves that the eyes follow the
    // shared pointer.
    PemmoGaze::shared().update(QPointF(1000, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mini->property("gaze").toPointF().x() > 0; }, 30000));
    PemmoGaze::shared().update(std::nullopt);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(MiniViewTest, ThinkingEyesCircleAboveTheCentre)
{
    const double ts[] = {0, 0.45, 1, 2.5};
    for (double t : ts) {
        SCOPED_TRACE(t);
        // The eyes run on an ellipse around a point 0.35 above the centre, as y grows downwards.
        // At t = 0 they are at (0.8, -0.35), and y stays between -0.85 and 0.15.
        const QPointF eyes = PemmoMiniRules::thinkingGaze(t);
        EXPECT_NEAR(eyes.x(), 0.8 * std::cos(3.5 * t), 1e-12);
        EXPECT_NEAR(eyes.y(), 0.5 * std::sin(3.5 * t) - 0.35, 1e-12);
        EXPECT_NEAR(PemmoMiniRules::talk(t), std::abs(std::sin(12 * t)), 1e-12);
    }
    // The view draws them from its timeline's time, here the manual clock's.
    ViewHarness harness;
    QQuickItem *mini =
        harness.load(QStringLiteral("Vesk.Mascot"), QStringLiteral("PemmoMini"),
                     {{QStringLiteral("size"), 80.0}, {QStringLiteral("thinking"), true}}, QSize(80, 80));
    ASSERT_NE(mini, nullptr) << harness.errors().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mini->property("t").toDouble() != 0; }, 30000));
    const double t = mini->property("t").toDouble();
    // An exact match is possible because the manual clock stands still between the frame that set
    // `t` and this call.
    EXPECT_DOUBLE_EQ(t, PemmoMiniRules::now());
    const QPointF gaze = mini->property("gaze").toPointF();
    EXPECT_NEAR(gaze.x(), 0.8 * std::cos(3.5 * t), 1e-9);
    EXPECT_NEAR(gaze.y(), 0.5 * std::sin(3.5 * t) - 0.35, 1e-9);
    mini->setProperty("thinking", false);
    SceneItems::settle();
    EXPECT_EQ(mini->property("t").toDouble(), 0) << "no timeline while idle";
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// These rules depend only on their arguments, so the test runs without the fixture.
TEST(MiniRulesTest, TheMoodAFigureWears)
{
    // The rows show what wins. An override beats everything; the night owl look turns a happy
    // figure into a focused one, but only while it neither thinks nor talks, and a proud mood
    // stays as it is.
    const struct
    {
        const char *override;
        const char *mood;
        bool thinking;
        bool talking;
        const char *look;
        const char *shown;
    } rows[] = {
        {"", "happy", false, false, "nightOwl", "focused"},
        {"", "happy", true, false, "nightOwl", "happy"},
        {"", "happy", false, true, "nightOwl", "happy"},
        {"", "proud", false, false, "nightOwl", "proud"},
        {"", "happy", false, false, "plain", "happy"},
        {"surprised", "happy", false, false, "nightOwl", "surprised"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(PemmoMiniRules::shownMood(QString::fromLatin1(row.override), QString::fromLatin1(row.mood),
                                            row.thinking, row.talking, QString::fromLatin1(row.look)),
                  QString::fromLatin1(row.shown))
            << row.mood << " " << row.look;
    }
    // 78 gives four times its size, 312. Four times 40 would be only 160, and the small figure
    // gets 240 instead.
    EXPECT_EQ(PemmoMiniRules::reach(40), 240);
    EXPECT_EQ(PemmoMiniRules::reach(78), 312);
}

} // namespace
