/*
 * Loads the notch's view into a test window and checks what its items show, in two languages and
 * two themes, while saving pictures of the scenes. The fixture supplies the focus timer, agenda
 * and panel state, backed by a manual clock and fakes. open() sets the page, loads the view with
 * these objects and expands it; tests then change a model, let the scene settle and look items up
 * by name or property. Language, theme and action list live in the shared defaults, so tests put
 * them back for those that follow.
 */
#include "FakeActionHost.h"
#include "FakeCalendarStore.h"
#include "design/Palette.h"
#include "design/Theme.h"
#include "foundation/Clock.h"
#include "foundation/CommandRegistry.h"
#include "foundation/Defaults.h"
#include "foundation/Notifier.h"
#include "notch/Agenda.h"
#include "notch/FocusTimer.h"
#include "notch/NotchActionRun.h"
#include "notch/NotchController.h"
#include "notch/NotchMedia.h"
#include "notch/NotchState.h"
#include "platform/desktop/NotificationCenter.h"
#include "support/FakeMediaSessions.h"
#include "support/FakeNotchSurface.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixed in local time, so that the scene's hour is 9:40 in any time zone; the manual clock gets
// the same moment in UTC.
const QDateTime kMorning(QDate(2026, 3, 2), QTime(9, 40), Qt::LocalTime);

// The quick tools' commands as the tools module adds them, for their texts.
void addToolCommands()
{
    // The registry is shared by the whole process and each fixture calls this function, so one
    // command already found stands for the four having been added.
    if (CommandRegistry::shared().find(QStringLiteral("t.keepAwake")))
        return;
    struct Tool
    {
        const char *raw, *zh, *en, *symbol;
    };
    for (const Tool &tool : {Tool{"keepAwake", "保持亮屏", "Keep Awake", "cup.and.saucer.fill"},
                             Tool{"lockScreen", "锁屏", "Lock Screen", "lock.fill"},
                             Tool{"desktopIcons", "隐藏桌面图标", "Hide Desktop Icons", "macwindow.on.rectangle"},
                             Tool{"cleanKeyboard", "清洁键盘", "Clean Keyboard", "keyboard"}}) {
        // The id is the prefix plus the raw name, such as t.keepAwake, the one looked up above.
        // The Chinese title needs fromUtf8, as fromLatin1 would turn each of its bytes into a
        // character.
        CommandRegistry::shared().add({QStringLiteral("t.") + QString::fromLatin1(tool.raw),
                                       QString::fromUtf8(tool.zh),
                                       QString::fromUtf8(tool.en),
                                       QString::fromLatin1(tool.symbol),
                                       std::nullopt,
                                       {}});
    }
}

// The panel's view, open, on a clock, focus timer and agenda of the test's.
// A player playing one track, read by the notch's media watch while this
// lives; the watch stops and the player goes with it.
struct PlayingTrack
{
    PlayingTrack()
    {
        // The fakes have to be installed before the reader starts below.
        platform::MediaSessions::install(&players);
        const QByteArray read = QJsonDocument(QJsonObject{{"title", "Midnight Harbour"},
                                                          {"artist", "The Quiet Lanterns"},
                                                          {"playing", true},
                                                          {"position", 83},
                                                          {"duration", 215},
                                                          {"volume", 64},
                                                          {"bundleID", "vesktest"},
                                                          {"appName", "Rhythmbox"},
                                                          {"canSeek", true},
                                                          {"mediaType", ""},
                                                          {"isMusicApp", false}})
                                    .toJson(QJsonDocument::Compact);
        // Anew on these players, even when an earlier test left the shared
        // reader running on others (it starts once and then keeps its players).
        NotchMedia::shared().stop();
        NotchMedia::shared().start();
        // Each round lets queued work run and then answers one request. An answer can bring
        // further requests, for instance for artwork, so this goes on until none is left; the
        // limit of six keeps an endless exchange from hanging the test.
        for (int i = 0; i < 6; ++i) {
            SceneItems::settle();
            if (players.calls.isEmpty())
                break;
            // Artwork is answered with null, so the track is shown without a picture.
            const bool art = players.calls.first().request.kind == platform::MediaRequest::Kind::artwork;
            players.answer(art ? QByteArrayLiteral("{\"artwork\":null}") : read);
        }
    }
    ~PlayingTrack()
    {
        // Stopping comes first: a stopped reader asks for nothing new, so the loop below, which
        // fails whatever is still pending, comes to an end.
        NotchMedia::shared().stop();
        while (!players.calls.isEmpty())
            players.answer({}, false);
        // Uninstalled before the member is destroyed, since the installed pointer refers to it.
        platform::MediaSessions::install(nullptr);
    }
    // Not copyable, because the address of this object's own players is what was installed.
    PlayingTrack(const PlayingTrack &) = delete;
    PlayingTrack &operator=(const PlayingTrack &) = delete;

    FakeMediaSessions players;
};

class NotchHomeSceneTest : public ::testing::Test
{
protected:
    NotchHomeSceneTest()
    {
        Clock::install(&clock);
        addToolCommands();
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        // A list stored by an earlier test would change which buttons the home page shows.
        Defaults::shared().remove(QStringLiteral("notchActions"));
        state.setHasNotch(false);
    }
    ~NotchHomeSceneTest() override { Clock::install(nullptr); }

    QQuickItem *open(NotchPage page, const QVariantMap &properties = {})
    {
        // The page is set before loading, so the view comes up on it directly.
        state.setPage(page);
        QVariantMap all = properties;
        // Added after the caller's properties, so the fixture's objects win over an equal key. The
        // cast makes the variant hold a plain QObject pointer instead of the class's own pointer
        // type.
        all.insert(QStringLiteral("notch"), QVariant::fromValue(static_cast<QObject *>(&state)));
        all.insert(QStringLiteral("focusTimer"), QVariant::fromValue(static_cast<QObject *>(&timer)));
        all.insert(QStringLiteral("agenda"), QVariant::fromValue(static_cast<QObject *>(&agenda)));
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Notch"), QStringLiteral("NotchView"), all, {600, 440});
        // A failed load is reported but still returns null, so a caller that uses the view has to
        // check it.
        EXPECT_NE(view, nullptr) << harness.errors().toStdString();
        // This state is the fixture's own and not the one inside the controller, which no test
        // here starts; the panel opens by these two flags alone.
        state.setExpanded(true);
        state.setContentVisible(true);
        SceneItems::settle();
        return view;
    }
    QQuickItem *item(const QString &name) const { return SceneItems::named(harness.window()->contentItem(), name); }
    QString text(const QString &name) const
    {
        const QQuickItem *found = item(name);
        // The marker makes a failed comparison show that the item is missing, not that its title
        // is empty.
        return found ? found->property("title").toString() : QStringLiteral("<none>");
    }
    void picture(const QString &name)
    {
        // One folder per language, so that the second pass of a test does not overwrite the
        // pictures of the first.
        SceneItems::savePicture(
            harness.window(),
            SceneItems::screensDir(QStringLiteral("notch/")
                                   + Defaults::shared().stringOr(QStringLiteral("language"), QStringLiteral("en"))),
            name);
    }

    // Declared first, so it exists before the other members are constructed and is removed after
    // them.
    TempHome home;
    ManualClock clock{kMorning.toUTC()};
    FakeActionHost host;
    FakeNotchWindows *windows = new FakeNotchWindows;
    FileShelf shelf;
    NotchController notch{windows, new FakePointer, shelf};
    // There is no bus at this address, which keeps the tests away from the desktop's real
    // notifications.
    platform::NotificationCenter center{QStringLiteral("unix:path=/nonexistent/bus")};
    Notifier notifier{center, false};
    FocusTimer timer{notch, notifier};
    // The agenda takes ownership of this store in the next member; the pointer is kept to change
    // events and is valid as long as the agenda is. It must stay declared before the agenda, which
    // is initialised from it.
    FakeCalendarStore *store = new FakeCalendarStore;
    Agenda agenda{std::unique_ptr<platform::CalendarStore>(store), notch};
    NotchState state;
    // Declared last, so the view goes before the state, timer and agenda it is bound to.
    ViewHarness harness;
};

TEST_F(NotchHomeSceneTest, HomeShowsTheDayTheMeetingOrTheSessionInBothLanguages)
{
    for (const char *language : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        Defaults::shared().remove(QStringLiteral("notchActions"));
        // Both languages run on the same fixture, so the meeting and the session left by the first
        // pass are removed before the empty day is checked.
        store->events.clear();
        agenda.stop();
        agenda.start();
        timer.stop();
        open(NotchPage::home);
        EXPECT_NE(item(QStringLiteral("notchAgendaLine_none")), nullptr);
        EXPECT_EQ(text(QStringLiteral("notchAction_clean")), NotchActions().title(QStringLiteral("clean")));
        EXPECT_EQ(item(QStringLiteral("notchAction_shelf")), nullptr) << "the tile leads to the shelf";
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
        picture(QStringLiteral("home-morning"));

        // The meeting starts at 9:48, eight minutes after the clock's time, which is near enough
        // for soon() to hold.
        store->events = {event("M", "Design review", kMorning.addSecs(8 * 60), kMorning.addSecs(38 * 60))};
        // Changing the fake's list tells nobody; the signal is what makes the agenda take up the
        // new event.
        emit store->changed();
        SceneItems::settle();
        EXPECT_NE(item(QStringLiteral("notchAgendaLine_meeting")), nullptr);
        EXPECT_TRUE(agenda.soon());
        picture(QStringLiteral("home-meeting"));

        // A running session wins over the meeting; the pomodoro reads "Stop".
        Defaults::shared().setValue(QStringLiteral("notchActions"), QStringLiteral("clean,pomodoro,keepAwake"));
        timer.start(25, FocusTimer::Kind::pomodoro);
        // 200 of the 1500 seconds have passed, which leaves 1300, shown as 21:40. The view is
        // loaded anew after the jump.
        clock.advance(3 * 60'000 + 20'000);
        open(NotchPage::home);
        EXPECT_NE(item(QStringLiteral("notchAgendaLine_focus")), nullptr);
        EXPECT_EQ(item(QStringLiteral("notchFocusLeft"))->property("text").toString(), QStringLiteral("21:40"));
        EXPECT_EQ(text(QStringLiteral("notchAction_pomodoro")),
                  QString::fromUtf8(language == std::string("en") ? "Stop" : "停止计时"));
        picture(QStringLiteral("home-focus"));
        // Back to 9:40, or the meeting of the next pass would no longer be eight minutes ahead.
        clock.setNow(kMorning.toUTC());
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
}

TEST_F(NotchHomeSceneTest, TheHomePomodoroButtonStartsAndStops)
{
    Defaults::shared().setValue(QStringLiteral("notchActions"), QStringLiteral("pomodoro"));
    open(NotchPage::home);
    // The same button is clicked twice: its title follows the timer, from "Pomodoro" to "Stop" and
    // back.
    SceneItems::click(harness.window(), harness.window()->contentItem(), QStringLiteral("notchAction_pomodoro"));
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(text(QStringLiteral("notchAction_pomodoro")), QStringLiteral("Stop"));
    SceneItems::click(harness.window(), harness.window()->contentItem(), QStringLiteral("notchAction_pomodoro"));
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(text(QStringLiteral("notchAction_pomodoro")), QStringLiteral("Pomodoro"));

    // Collapsed, a running session shows as the focus activity beside the strip.
    QQuickItem *view = open(NotchPage::home);
    timer.start(10, FocusTimer::Kind::countdown);
    // Both flags are cleared by hand, as no controller collapses the panel here.
    state.setExpanded(false);
    state.setContentVisible(false);
    SceneItems::settle();
    EXPECT_EQ(view->property("activity").toString(), QStringLiteral("focus"));
    // The strip of 180 grows by 132 to make room for the activity, at a height of 32.
    EXPECT_EQ(view->property("shapeSize").toSizeF(), QSizeF(180 + 132, 32));
    EXPECT_EQ(item(QStringLiteral("notchFocusActivityText"))->property("text").toString(), QStringLiteral("10:00"));
    picture(QStringLiteral("focus-activity"));
}

TEST_F(NotchHomeSceneTest, ToolsRunOneActionAtATime)
{
    // Switched on before the view is loaded, so the tile has to show as active from the start.
    host.on.insert(QStringLiteral("keepAwake"));
    const QVariantMap models{
        {QStringLiteral("loaded"), QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("llama3.2:3b")},
                                                            {QStringLiteral("sizeText"), QStringLiteral("2 GB")}}}}};
    // The desktop tile carries the name the page has in the sidebar and the menus.
    for (const auto &[language, desktop] : {std::pair{"en", "Desktop Vesk"}, std::pair{"zh", "桌面收纳"}}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        QQuickItem *view = open(NotchPage::tools, {{QStringLiteral("localModels"), models}});
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(item(QStringLiteral("notchTool_desktop"))->property("title").toString(), QString::fromUtf8(desktop));
        EXPECT_TRUE(item(QStringLiteral("notchTool_keepAwake"))->property("active").toBool());
        EXPECT_TRUE(item(QStringLiteral("notchToolsModel"))->isVisible());
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
        picture(QStringLiteral("tools"));
        QQuickItem *scroll = item(QStringLiteral("notchToolsScroll"));
        // The largest scroll offset is the content's height less the visible height, so this shows
        // the page's end.
        scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
        picture(QStringLiteral("tools-focus"));
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));

    // Capture collapses the notch and holds every action tile until it returns.
    QQuickItem *view = open(NotchPage::tools);
    // The signal is declared by the view itself and has no C++ member to point to, hence the
    // connection by its text.
    QSignalSpy collapse(view, SIGNAL(collapseRequested()));
    SceneItems::click(harness.window(), harness.window()->contentItem(), QStringLiteral("notchTool_capture"));
    EXPECT_EQ(collapse.size(), 1);
    EXPECT_TRUE(item(QStringLiteral("notchTool_capture"))->property("busy").toBool());
    // Actions of different kinds are checked, the timer among them, as the lock covers more than
    // the tile that was clicked.
    for (const char *tile : {"notchTool_clean", "notchTool_pomodoro", "notchTool_lockScreen"})
        EXPECT_FALSE(item(QString::fromLatin1(tile))->isEnabled()) << tile;
    EXPECT_TRUE(item(QStringLiteral("notchTool_open"))->isEnabled()) << "the own buttons stay";
    // The fake capture stays unfinished until this call, which is what kept the tile busy for the
    // checks above.
    host.capture.finish();
    SceneItems::settle();
    EXPECT_TRUE(item(QStringLiteral("notchTool_clean"))->isEnabled());

    // The pomodoro keeps the notch open and turns into "Stop" (its tile lies
    // below the fold of the scrolling page).
    QMetaObject::invokeMethod(item(QStringLiteral("notchTool_pomodoro")), "clicked");
    // Still the single request of the capture: the pomodoro added none.
    EXPECT_EQ(collapse.size(), 1);
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(item(QStringLiteral("notchTool_pomodoro"))->property("title").toString(), QStringLiteral("Stop"));
}

TEST_F(NotchHomeSceneTest, WithATrackTheMusicCardShowsItAndItsButtons)
{
    // Made before the view is loaded, so that the page finds a track when it comes up.
    const PlayingTrack track;
    open(NotchPage::home);
    EXPECT_TRUE(item(QStringLiteral("notchMusicTrack")) != nullptr);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    picture(QStringLiteral("home-music"));
}

// The panel's two menus, the music page's options and the classic system
// page's countdowns, draw in the theme's colours as the other menus do
// (the panel's window gives stock controls no palette, which left them in
// the style's fixed white), in a light and a dark theme, and again in the
// light one after the change, for the options menu kept between openings.
TEST_F(NotchHomeSceneTest, ItsMenusWearTheTheme)
{
    const PlayingTrack track;
    // Matched by class name, since the menu's C++ class is not part of Qt's public interface.
    const auto isMenu = [](const QObject *o) { return o->inherits("QQuickMenu"); };
    const struct
    {
        const char *name;
        NotchPage page;
        bool classic; // the classic layout shows the countdowns on the system page
        // Tells the item that opens the menu by one of its properties; the menu is later searched
        // among that item's children.
        std::function<bool(const QQuickItem &)> opener;
    } menus[] = {
        {"music options", NotchPage::music, false,
         [](const QQuickItem &i) { return i.property("help").toString() == QLatin1String("Music options"); }},
        {"countdowns", NotchPage::system, true,
         [](const QQuickItem &i) { return i.property("name").toString() == QLatin1String("hourglass"); }},
    };
    for (const auto &m : menus) {
        SCOPED_TRACE(m.name);
        Defaults::shared().remove(QStringLiteral("theme"));
        open(m.page, {{QStringLiteral("classic"), m.classic}});
        QQuickItem *opener = SceneItems::find(harness.window()->contentItem(), m.opener);
        ASSERT_NE(opener, nullptr);
        for (const char *theme : {"cocoa", "night", "cocoa"}) {
            SCOPED_TRACE(theme);
            Defaults::shared().setValue(QStringLiteral("theme"), QString::fromLatin1(theme));
            SceneItems::settle();
            SceneItems::click(harness.window(), *opener);
            // The countdowns' menu is made at the click and goes when it closes.
            QPointer<QObject> menu;
            // The children are searched again on each poll, because the menu may not exist at the
            // first one. Being present is not enough: it counts once it reports itself as opened.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const QList<QObject *> found = opener->findChildren<QObject *>();
                    const auto it = std::find_if(found.begin(), found.end(), isMenu);
                    menu = it == found.end() ? nullptr : *it;
                    return menu && menu->property("opened").toBool();
                },
                5000));
            const auto *plate = menu->property("background").value<QQuickItem *>();
            QQuickItem *entry = nullptr;
            // itemAt belongs to the menu's invokable methods, so it is called by name; entry stays
            // null if there is no first item.
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, 0));
            ASSERT_TRUE(plate && entry);
            const auto *label = entry->property("contentItem").value<QQuickItem *>();
            ASSERT_NE(label, nullptr);
            const Palette p = Theme::palette(Theme::current());
            const QColor ground = plate->property("color").value<QColor>();
            // The label's colour may be translucent, so it is laid over the ground first; the
            // contrast is that of the colour actually seen.
            const QColor ink = Palette::over(label->property("color").value<QColor>(), ground);
            EXPECT_EQ(ground, p.surface) << ground.name().toStdString();
            EXPECT_GE(Palette::contrastRatio(ink, ground), Palette::kTextContrast);
            if (std::string_view(theme) == "night")
                picture(QStringLiteral("menu-night-") + QString::fromLatin1(m.name).replace(' ', '-'));
            QMetaObject::invokeMethod(menu, "close");
            // A menu made at the click is deleted on closing, which nulls the guarded pointer; a
            // kept one merely turns invisible. Either way it must be gone before the next round,
            // whose search could otherwise find it still open.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !menu || !menu->property("visible").toBool(); }, 5000));
            SceneItems::settle();
        }
    }
    Defaults::shared().remove(QStringLiteral("theme"));
}

// The panel's tooltips draw in the theme's colours, as the other windows'
// do (the panel's window gives stock controls no palette, which left them
// pale yellow), also shown again over the same control after a change of
// theme.
TEST_F(NotchHomeSceneTest, ItsTooltipsWearTheTheme)
{
    const PlayingTrack track;
    Defaults::shared().setValue(QStringLiteral("theme"), QStringLiteral("cocoa"));
    open(NotchPage::music);
    QQuickItem *seek = item(QStringLiteral("musicSeekBar"));
    ASSERT_NE(seek, nullptr);
    // The return to the first theme shows whether a tooltip that has been shown before takes up
    // the change.
    for (const char *theme : {"cocoa", "night", "cocoa"}) {
        SCOPED_TRACE(theme);
        Defaults::shared().setValue(QStringLiteral("theme"), QString::fromLatin1(theme));
        SceneItems::settle();
        // Set directly in place of a mouse movement, so the tooltip does not depend on where the
        // pointer is.
        seek->setProperty("hovering", true);
        QQuickItem *label = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The tooltip has no name to search for, so it is recognised as a text directly
                // inside a popup's item. The opacity bound keeps a label that is still fading from
                // being taken.
                label = SceneItems::find(harness.window()->contentItem(), [](const QQuickItem &i) {
                    return i.inherits("QQuickText") && i.opacity() > 0.99 && i.parentItem()
                           && i.parentItem()->inherits("QQuickPopupItem");
                });
                return label != nullptr;
            },
            5000));
        // The label's parent is the popup's item, whose background is the plate the text stands
        // on.
        const auto *plate = label->parentItem()->property("background").value<QQuickItem *>();
        ASSERT_NE(plate, nullptr);
        const Palette p = Theme::palette(Theme::current());
        const QColor ground = plate->property("color").value<QColor>();
        EXPECT_EQ(ground, p.surface) << ground.name().toStdString();
        EXPECT_GE(Palette::contrastRatio(Palette::over(label->property("color").value<QColor>(), ground), ground),
                  Palette::kTextContrast);
        seek->setProperty("hovering", false);
        // Waits until the label is hidden or fading, so that the next round's search does not
        // accept the tooltip of this one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !label->isVisible() || label->opacity() < 0.99; }, 5000));
        SceneItems::settle();
    }
    Defaults::shared().remove(QStringLiteral("theme"));
}

} // namespace
