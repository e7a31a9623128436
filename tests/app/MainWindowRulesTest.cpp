/*
 * Checks the rules the main window follows, by building its controllers and layout functions
 * directly instead of loading the QML scene. Settings live in an in-memory store and time stands
 * still until a case moves it, so waits of seconds are tested without waiting. Most cases build
 * their own navigation, window state and status, hand them by reference to the object under test,
 * and then compare its answers with tables of expected values. The settings are the hidden input
 * of many calls: layout, titles and tabs are asked for again after a key is written, with no other
 * notice given.
 */
#include "app/AppDelegate.h"
#include "app/MainWindowController.h"
#include "app/MainWindowHandlers.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/ProductServices.h"
#include "app/SectionRouter.h"
#include "app/SettingsTab.h"
#include "app/SidebarLayout.h"
#include "app/SidebarWidthSync.h"
#include "app/ToastDismissal.h"
#include "app/WindowState.h"
#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "care/MemoryTrim.h"
#include "cleaning/CleanupProgress.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "monitor/SystemStatus.h"
#include "support/FakeSystemStatus.h"
#include "support/TempHome.h"
#include "tools/FileWorkbench.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Fresh window objects and defaults for every case.
class MainWindowRulesTest : public ::testing::Test
{
protected:
    // Runs after the fixture's members exist, so the clock handed over here is already
    // constructed. Cases write settings such as simpleMode without removing them and rely on this
    // to start from a clean store.
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Clock::install(&clock);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it is taken out here,
        // before that member is destroyed.
        Clock::install(nullptr);
        Defaults::useMemoryBackend();
    }

    // The record identifier is random and no such record is stored. The cases using it need only
    // its presence, which lengthens the toast's wait.
    static Toast toast(const QString &symbol, bool withRecord = false)
    {
        Toast t;
        t.title = QStringLiteral("Done");
        t.symbol = symbol;
        if (withRecord)
            t.recordID = QUuid::createUuid();
        return t;
    }

    // Keeps the pages in list order and drops headers and the More entries, so a case can compare
    // the order of pages apart from the decoration around them.
    static QList<Page> rowPages(const QList<SidebarLayout::Entry> &entries)
    {
        QList<Page> pages;
        for (const SidebarLayout::Entry &entry : entries) {
            if (entry.kind == SidebarLayout::Entry::Row)
                pages << entry.page;
        }
        return pages;
    }

    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    // Moves only through advance(), which makes limits exact to the millisecond.
    ManualClock clock;
};

} // namespace

// Each wait is tried at both sides of its limit: for 4000 ms the toast must still be there at 3999
// and be gone at 4000. The check is called by hand, so no timer or event loop takes part.
TEST_F(MainWindowRulesTest, ToastStaysForItsOwnTime)
{
    struct Case
    {
        const char *symbol;
        bool record;
        qint64 ms;
    };
    const Case cases[] = {
        {"checkmark.circle.fill", false, 4000},
        {"exclamationmark.triangle.fill", false, 8000},
        {"exclamationmark.triangle.fill", true, 12000}, // a record wins over the warning
        {"arrow.uturn.backward", true, 12000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.symbol);
        SystemStatus status{nullptr};
        Messages state(status);
        ToastDismissal dismissal(state);
        state.setToast(toast(QString::fromLatin1(c.symbol), c.record));
        clock.advance(c.ms - 1);
        dismissal.check();
        EXPECT_TRUE(state.toast().has_value());
        clock.advance(1);
        dismissal.check();
        EXPECT_FALSE(state.toast().has_value());
    }
}

// The second toast arrives at 3000 ms. At 4500 the first would have been over since 4000, but the
// second is only 1500 old. Another 2499 makes it 3999 old, still shown, and the last millisecond
// ends it.
TEST_F(MainWindowRulesTest, NewToastRestartsTheWaitAndIsNotClearedByTheOld)
{
    SystemStatus status{nullptr};
    Messages state(status);
    ToastDismissal dismissal(state);
    state.setToast(toast(QStringLiteral("checkmark")));
    clock.advance(3000);
    const Toast second = toast(QStringLiteral("checkmark"));
    state.setToast(second);
    // The first toast's time runs out: the second stays its full 4 s.
    clock.advance(1500);
    dismissal.check();
    ASSERT_TRUE(state.toast().has_value());
    // Both toasts have the same title and symbol, so the identifier is what tells them apart.
    EXPECT_EQ(state.toast()->id, second.id);
    clock.advance(2499);
    dismissal.check();
    EXPECT_TRUE(state.toast().has_value());
    clock.advance(1);
    dismissal.check();
    EXPECT_FALSE(state.toast().has_value());
}

TEST_F(MainWindowRulesTest, ToastIsClearedWhenTheWindowViewGoesAway)
{
    SystemStatus status{nullptr};
    Messages state(status);
    // Held by pointer so that it can be destroyed while the messages it refers to live on and can
    // still be asked.
    auto dismissal = std::make_unique<ToastDismissal>(state);
    state.setToast(toast(QStringLiteral("checkmark")));
    dismissal.reset();
    EXPECT_FALSE(state.toast().has_value());
}

// A request to show the detail alone is not taken literally: the columns read All afterwards and
// the compact setting is switched on instead. The change signal still comes once.
TEST_F(MainWindowRulesTest, HidingTheSidebarFoldsItToIcons)
{
    Navigation navigation;
    WindowState windowState;
    SystemStatus status{nullptr};
    MainWindowController controller(navigation, windowState, status, FileWorkbench::shared());
    QSignalSpy columns(&controller, &MainWindowController::columnsChanged);
    controller.setColumns(MainWindowController::DetailOnly);
    EXPECT_EQ(controller.columns(), MainWindowController::All);
    EXPECT_TRUE(MainWindowController::compact());
    EXPECT_EQ(columns.count(), 1);

    // The menu command twice leaves the setting where it was.
    MainWindowController::toggleSidebar();
    MainWindowController::toggleSidebar();
    // Folding left the setting on, so the two toggles take it off and on again. The fallback is
    // false, so a key that was never written would fail here.
    EXPECT_TRUE(Defaults::shared().boolOr(QStringLiteral("sidebarCompact"), false));
}

// The ends hold: up from dashboard stays there, and so does down from system. A page that is no
// sidebar row has no place in the order: up from settings or junk lands on the last row, system,
// and down from settings on the first, dashboard.
TEST_F(MainWindowRulesTest, ArrowKeysClampWithoutWrapping)
{
    struct Case
    {
        Page from;
        bool up;
        Page to;
    };
    const Case cases[] = {
        {Page::dashboard, true, Page::dashboard},  {Page::system, false, Page::system},
        {Page::dashboard, false, Page::assistant}, {Page::journal, false, Page::clean},
        {Page::clean, true, Page::journal},        {Page::space, false, Page::apps},
        {Page::settings, true, Page::system},      {Page::settings, false, Page::dashboard},
        {Page::junk, true, Page::system},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.rawValue().toStdString() + (c.up ? " up" : " down"));
        EXPECT_EQ(SidebarLayout::pageForArrow(c.from, c.up), c.to);
    }
    // Simple mode shows another order; the keys keep the fixed one.
    Defaults::shared().setValue(QStringLiteral("simpleMode"), true);
    // Simple mode lists clean right after dashboard, so a step by the order on screen would give
    // clean here.
    EXPECT_EQ(SidebarLayout::pageForArrow(Page::dashboard, false), Page::assistant);
}

TEST_F(MainWindowRulesTest, ColumnWidthPerFormAndTextScale)
{
    struct Case
    {
        bool compact;
        double scale;
        double minimum, ideal, maximum;
    };
    const Case cases[] = {
        {true, 1.0, 78, 78, 78},         {true, 1.4, 78, 78, 78},         {false, 1.0, 212, 228, 260},
        {false, 1.2, 254.4, 273.6, 312}, {false, 1.4, 296.8, 319.2, 364},
    };
    for (const Case &c : cases) {
        const SidebarLayout::Width w = SidebarLayout::columnWidth(c.compact, c.scale);
        EXPECT_DOUBLE_EQ(w.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(w.ideal, c.ideal);
        EXPECT_DOUBLE_EQ(w.maximum, c.maximum);
    }
}

// apply() takes the width the sidebar has now and returns the move to make, or nothing if it may
// stay. The object remembers its form, scale and whether it has moved before, so these steps build
// on one another and can't be reordered.
TEST_F(MainWindowRulesTest, WidthSyncKeepsAFittingWidthAndAnimatesOnlyAfterTheFirstMove)
{
    SidebarWidthSync sync;
    // The first application is instant; a fitting width is kept.
    EXPECT_EQ(sync.apply(240), (SidebarWidthSync::Move{240, false}));
    // The same width gave a move the first time; once that has been applied, a fitting width needs
    // none.
    EXPECT_EQ(sync.apply(240), std::nullopt);
    // Folding moves to 78 pt with animation.
    sync.setCompact(true);
    EXPECT_EQ(sync.apply(240), (SidebarWidthSync::Move{78, true}));
    EXPECT_EQ(sync.apply(78), std::nullopt);
    // Unfolding from 78 pt goes to the default width.
    sync.setCompact(false);
    EXPECT_EQ(sync.apply(78), (SidebarWidthSync::Move{228, true}));
    // A larger text scale (265–325 pt at 1.25) keeps a width inside the new
    // limits and moves one outside to the default.
    sync.setTextScale(1.25);
    // The default limits times 1.25 are 265, 285 and 325, so 270 fits, while 240 in the next step
    // is too narrow and goes to 285.
    EXPECT_EQ(sync.apply(270), std::nullopt);
    EXPECT_EQ(sync.apply(240), (SidebarWidthSync::Move{285, true}));
    // Within the half-point tolerance nothing moves.
    EXPECT_EQ(sync.apply(325.4), std::nullopt);
    // Reduced motion: moves are instant.
    sync.setAnimated(false);
    sync.setCompact(true);
    EXPECT_EQ(sync.apply(300), (SidebarWidthSync::Move{78, false}));
}

// The flags of entries() are, in order, simple mode, icon-only form and whether the More group is
// open; the page is the selected one.
TEST_F(MainWindowRulesTest, SidebarListsPerLayout)
{
    using E = SidebarLayout::Entry;
    const QList<Page> full = {Page::dashboard, Page::assistant, Page::journal, Page::clean,
                              Page::space,     Page::apps,      Page::system};
    for (bool compact : {false, true})
        EXPECT_EQ(rowPages(SidebarLayout::entries(false, compact, false, Page::dashboard)), full);

    // Entry 0 is the first header, 1 to 3 are dashboard, assistant and journal, and entry 4 heads
    // the next group, whose first row, clean, is entry 5.
    const QList<E> fullList = SidebarLayout::entries(false, false, false, Page::dashboard);
    EXPECT_EQ(fullList.first().kind, E::Header);
    EXPECT_EQ(fullList[4].kind, E::Header);
    EXPECT_EQ(fullList[4].topPadding, 12);
    EXPECT_EQ(fullList[5].revealIndex, 4); // the cleaning group cascades after the first
    // The icon-only list keeps an entry at the same index but without the space above it.
    EXPECT_EQ(SidebarLayout::entries(false, true, false, Page::dashboard)[4].topPadding, 0);

    const QList<Page> simpleMain = {Page::dashboard, Page::clean, Page::apps, Page::assistant};
    // The More group has its own order, with journal last, unlike the full list where it comes
    // third.
    const QList<Page> simpleOpen = simpleMain + QList<Page>{Page::space, Page::system, Page::journal};
    struct Case
    {
        bool compact;
        bool showMore;
        Page selected;
        QList<Page> rows;
    };
    const Case cases[] = {
        {false, false, Page::dashboard, simpleMain},
        {false, true, Page::dashboard, simpleOpen},
        // A selected page of the More group opens the group.
        {false, false, Page::journal, simpleOpen},
        // Icon-only: only the selected page of the group shows, below the menu.
        {true, true, Page::dashboard, simpleMain},
        {true, false, Page::journal, simpleMain + QList<Page>{Page::journal}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selected.rawValue().toStdString());
        const QList<E> list = SidebarLayout::entries(true, c.compact, c.showMore, c.selected);
        EXPECT_EQ(rowPages(list), c.rows);
        // Simple mode starts with its four main rows and no header, so index 4 is the More control
        // in either form: a menu when icon-only, a button otherwise.
        EXPECT_EQ(list[4].kind, c.compact ? E::MoreMenu : E::MoreButton);
    }
}

// Tabs left out in simple mode come back while they are the current child, so the page being shown
// keeps its tab. Slimmer returns to its own place between junk and chatFiles, not to the end.
TEST_F(MainWindowRulesTest, SimpleModeShortensSectionTabsButKeepsTheCurrentChild)
{
    Navigation state;
    Defaults::shared().setValue(QStringLiteral("simpleMode"), true);
    EXPECT_EQ(SectionRouter::subTabs(state, Page::clean), (QList<Page>{Page::junk, Page::chatFiles, Page::photos}));
    EXPECT_EQ(SectionRouter::subTabs(state, Page::apps), (QList<Page>{Page::uninstaller, Page::loginItems}));
    EXPECT_EQ(SectionRouter::subTabs(state, Page::system).size(), 20);
    state.navigate(Page::slimmer);
    EXPECT_EQ(SectionRouter::subTabs(state, Page::clean),
              (QList<Page>{Page::junk, Page::slimmer, Page::chatFiles, Page::photos}));
}

TEST_F(MainWindowRulesTest, SectionChildrenAndTabDirection)
{
    Navigation state;
    AppsPages apps;
    // With no remembered tab for a section, the current child falls back to the section's first
    // one, which the table below lists.
    state.setTabs({});
    const std::pair<Page, Page> firsts[] = {{Page::clean, Page::junk},
                                            {Page::apps, Page::uninstaller},
                                            {Page::space, Page::diskMap},
                                            {Page::system, Page::diagnose}};
    for (const auto &[section, child] : firsts)
        EXPECT_EQ(SectionRouter::currentChild(state, section), child);

    // The result tells the direction of the move, not whether it worked: chatFiles lies after
    // junk, so this is forward. Going back to slimmer gives false although the tab does change.
    EXPECT_TRUE(SectionRouter::selectTab(state, Page::clean, Page::chatFiles));
    EXPECT_EQ(state.tabs().value(Page::clean), Page::chatFiles);
    EXPECT_EQ(state.page(), Page::dashboard); // the sidebar selection stays
    EXPECT_FALSE(SectionRouter::selectTab(state, Page::clean, Page::slimmer));
    EXPECT_TRUE(SectionRouter::selectTab(state, Page::clean, Page::slimmer)); // the tab shown counts as forward

    UninstallerModel &uninstaller = *apps.uninstaller();
    // The phase is set directly, with no removal running; the tabs depend on the phase alone.
    uninstaller.setPhase(UninstallerModel::Phase::removing);
    EXPECT_TRUE(SectionRouter::subTabsHidden(state, uninstaller, Page::apps));
    uninstaller.setPhase(UninstallerModel::Phase::idle);
    EXPECT_FALSE(SectionRouter::subTabsHidden(state, uninstaller, Page::apps));

    // Any member finds its pair: machine is asked for, and the pair's first page is monitor. A
    // page outside a pair, such as diskHealth, gives an empty list.
    EXPECT_EQ(SectionRouter::pairOf(Page::machine).first().first, Page::monitor);
    EXPECT_EQ(SectionRouter::pairOf(Page::quickTools).size(), 2);
    EXPECT_TRUE(SectionRouter::pairOf(Page::diskHealth).isEmpty());
    EXPECT_EQ(SectionRouter::rootView(Page::system), QStringLiteral("toolbox"));
    EXPECT_EQ(SectionRouter::sectionOf(Page::monitor), Page::system);
}

TEST_F(MainWindowRulesTest, RowTitlesTooltipsAndBadges)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_EQ(SidebarLayout::rowTitle(Page::dashboard), QStringLiteral("Home"));
    EXPECT_EQ(SidebarLayout::tooltip(Page::dashboard), QStringLiteral("Home"));
    EXPECT_EQ(SidebarLayout::tooltip(Page::system), Page(Page::system).title());
    // Read while the language is English, because the unread lines below are built from the title
    // in the current language.
    const QString security = Page(Page::security).title();
    EXPECT_EQ(SidebarLayout::unreadLine(Page::security, 1), security + QStringLiteral(": 1 unread alert"));
    EXPECT_EQ(SidebarLayout::unreadLine(Page::security, 3), security + QStringLiteral(": 3 unread alerts"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(SidebarLayout::rowTitle(Page::dashboard), QStringLiteral("首页"));
    EXPECT_EQ(SidebarLayout::rowTint(Page::journal), QStringLiteral("soft"));
    EXPECT_EQ(SidebarLayout::rowTint(Page::assistant), QStringLiteral("care"));

    // The flag caps the number at two digits: 150 becomes 99+, while 99 still fits and is shown as
    // it is. Zero gives no text at all.
    EXPECT_EQ(SidebarLayout::badgeText(0, true), QString());
    EXPECT_EQ(SidebarLayout::badgeText(150, true), QStringLiteral("99+"));
    EXPECT_EQ(SidebarLayout::badgeText(150, false), QStringLiteral("150"));
    EXPECT_EQ(SidebarLayout::badgeText(99, true), QStringLiteral("99"));

    // The four calls vary one thing at a time against the last, which is visible: the dashboard
    // page hides the companion, and so does either the second or the third flag.
    EXPECT_FALSE(SidebarLayout::companionVisible(true, false, false, Page::dashboard));
    EXPECT_FALSE(SidebarLayout::companionVisible(true, true, false, Page::clean));
    EXPECT_FALSE(SidebarLayout::companionVisible(true, false, true, Page::clean));
    EXPECT_TRUE(SidebarLayout::companionVisible(true, false, false, Page::clean));
}

// The identity is a string that must differ after each of these settings changes. Folding the
// sidebar is no such change and must leave it alone.
TEST_F(MainWindowRulesTest, ContentIdentityFollowsTheFourSettings)
{
    Navigation navigation;
    WindowState windowState;
    SystemStatus status{nullptr};
    MainWindowController controller(navigation, windowState, status, FileWorkbench::shared());
    QSignalSpy changed(&controller, &MainWindowController::identityChanged);
    QString last = controller.identity();
    const std::pair<const char *, QVariant> changes[] = {{"language", QStringLiteral("en")},
                                                         {"theme", QStringLiteral("night")},
                                                         {"textScale", 1.2},
                                                         {"simpleMode", true}};
    for (const auto &[key, value] : changes) {
        Defaults::shared().setValue(QString::fromLatin1(key), value);
        EXPECT_NE(controller.identity(), last) << key;
        last = controller.identity();
    }
    // At least one signal per setting is required; extra ones are accepted.
    EXPECT_GE(changed.count(), 4);
    Defaults::shared().setValue(QStringLiteral("sidebarCompact"), true);
    EXPECT_EQ(controller.identity(), last);
}

TEST_F(MainWindowRulesTest, WorkbenchDropGoesToTheWorkbenchWithItsRules)
{
    Navigation state;
    WindowState windowState;
    SystemStatus status{nullptr};
    // A workbench of its own, so the dropped files don't end up in the shared one.
    FileWorkbench workbench(nullptr);
    MainWindowController controller(state, windowState, status, workbench);
    state.navigate(Page::workbench);
    // The drop's destination depends on this, so the rest of the case means nothing without it.
    ASSERT_TRUE(controller.workbenchShowing());

    QList<QUrl> urls;
    for (int i = 0; i < 60; ++i)
        urls << QUrl::fromLocalFile(home.makeFile(QStringLiteral("drop/f%1.txt").arg(i), 1));
    EXPECT_TRUE(controller.handleDrop(urls));
    EXPECT_EQ(workbench.inputCount(), FileWorkbench::kMaxInputs);
    EXPECT_EQ(workbench.inputs().first(), urls.first());
    EXPECT_EQ(workbench.notice(), QStringLiteral("Some items are unavailable or exceed the 50-item limit"));

    // A drop that loads completely leaves no notice; one with an item that is
    // not a file does.
    workbench.clearInputs();
    EXPECT_TRUE(controller.handleDrop(urls.mid(0, 3)));
    EXPECT_EQ(workbench.inputCount(), 3);
    EXPECT_TRUE(workbench.notice().isEmpty());
    // Drops add to what is there: three inputs plus this one file make four. The web address is
    // left out without rejecting the file beside it, and the drop still counts as handled.
    EXPECT_TRUE(controller.handleDrop({urls[3], QUrl(QStringLiteral("https://example.com/x"))}));
    EXPECT_EQ(workbench.inputCount(), 4);
    EXPECT_FALSE(workbench.notice().isEmpty());
}

TEST_F(MainWindowRulesTest, DropElsewhereHandsOnlyTheFirstItemToTheUninstaller)
{
    Navigation state;
    WindowState windowState;
    SystemStatus status{nullptr};
    FileWorkbench workbench(nullptr);
    MainWindowController controller(state, windowState, status, workbench);
    QList<QList<QUrl>> handed;
    // Stands in for the uninstaller and records each call, so both the number of calls and their
    // contents can be checked.
    controller.setDroppedAppsHandler([&handed](const QList<QUrl> &urls) { handed << urls; });
    const QUrl first = QUrl::fromLocalFile(home.makeDir(QStringLiteral("Applications/One.app")));
    const QUrl second = QUrl::fromLocalFile(home.makeDir(QStringLiteral("Applications/Two.app")));
    // An empty drop is refused and never reaches the handler, which is why one call is expected
    // after the next drop.
    EXPECT_FALSE(controller.handleDrop({}));
    EXPECT_TRUE(controller.handleDrop({first, second}));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first(), QList<QUrl>{first});
    EXPECT_EQ(workbench.inputCount(), 0);
}

TEST_F(MainWindowRulesTest, SettingsTabsByIdentifier)
{
    EXPECT_EQ(SettingsTab::allCases().size(), 8);
    EXPECT_EQ(SettingsTab::fromRawValue(QStringLiteral("menuBar"))->symbol(), QStringLiteral("menubar.rectangle"));
    // Identifiers match by exact case, and an unknown one gives an empty result instead of a
    // default tab.
    EXPECT_FALSE(SettingsTab::fromRawValue(QStringLiteral("MenuBar")).has_value());
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(SettingsTab(SettingsTab::pemmo).title(), QStringLiteral("Pemmo"));
    EXPECT_EQ(SettingsTab(SettingsTab::advanced).title(), QStringLiteral("高级"));
    EXPECT_EQ(SettingsTabs::shared()->selected(), QStringLiteral("general"));
}

TEST_F(MainWindowRulesTest, MemoryIsTrimmedTwoSecondsAfterTheMainWindowCloses)
{
    ProductServices services;
    AppDelegate delegate(services.launchOrder());
    QList<int> delays;
    QList<std::function<void()>> pending;
    // The scheduler is passed in, so the test keeps the delay and the work instead of waiting,
    // then runs the work itself.
    MainWindowHandlers::connectTo(delegate, [&](int ms, std::function<void()> work) {
        delays << ms;
        pending << std::move(work);
    });
    // The last relief is static state that outlives a case, so it is compared with its earlier
    // value and not with an empty one.
    const std::optional<QDateTime> before = MemoryTrim::lastRelief();
    emit delegate.mainWindowClosed();
    EXPECT_EQ(delays, QList<int>{2000});
    EXPECT_EQ(MemoryTrim::lastRelief(), before); // nothing yet
    // The clock moves before the work runs, so the recorded time must be that of the run and not
    // of the window's closing.
    clock.advance(2000);
    pending.takeFirst()();
    EXPECT_EQ(MemoryTrim::lastRelief(), clock.now());
    // Lets work still in the global pool finish before the fixture takes its clock and folders
    // away.
    QThreadPool::globalInstance()->waitForDone();
}

// Batches are counted from zero and progress is given after one ends, so batch 1 of 4 yields 2/4 =
// 0.5 and the last reaches exactly 1.
TEST_F(MainWindowRulesTest, CleanupProgressStepsPerBatch)
{
    EXPECT_EQ((QList<double>{CleanupProgress::afterBatch(0, 4), CleanupProgress::afterBatch(1, 4),
                             CleanupProgress::afterBatch(2, 4), CleanupProgress::afterBatch(3, 4)}),
              (QList<double>{0.25, 0.5, 0.75, 1.0}));
    // With no batches there is nothing to divide by, and the progress counts as complete.
    EXPECT_EQ(CleanupProgress::afterBatch(0, 0), 1.0);
}
