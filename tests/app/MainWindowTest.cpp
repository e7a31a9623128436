#include "app/AppEngine.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/UsageMode.h"
#include "app/WindowState.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecord.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoCompanionState.h"
#include "support/FakeSystemStatus.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QAccessible>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using SceneItems::click;
using SceneItems::settle;

// The real main window on the shared navigation, messages and window state,
// in English, with reduced effects so nothing is caught mid-animation.
class MainWindowViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
        defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
        defaults.setValue(QStringLiteral("reducedEffects"), true);
        CleanHistory::removeStored();
        CleanHistory::resetMemo();
        ASSERT_TRUE(AppEngine::loadRoot(engine));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        windowState.setShowPermissions(false);
    }
    void TearDown() override
    {
        messages.setToast(std::nullopt);
        navigation.navigate(Page::dashboard);
        Defaults &defaults = Defaults::shared();
        for (const char *key : {"language", "reducedEffects"})
            defaults.remove(QString::fromLatin1(key));
        CleanHistory::removeStored();
        CleanHistory::resetMemo();
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    }

    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    Navigation &navigation = Navigation::shared();
    Messages &messages = Messages::shared();
    WindowState &windowState = WindowState::shared();
};

// The animations of the window's scene that are running now, as
// "Class in file.qml".
QStringList runningAnimations(QQuickWindow *window)
{
    QStringList running;
    QSet<QObject *> seen;
    const std::function<void(QObject *)> visit = [&](QObject *object) {
        if (!object || seen.contains(object))
            return;
        seen.insert(object);
        if (object->inherits("QQuickAbstractAnimation") && object->property("running").toBool()) {
            const QQmlContext *context = qmlContext(object);
            running << QStringLiteral("%1 in %2")
                           .arg(QString::fromLatin1(object->metaObject()->className()),
                                context ? context->baseUrl().fileName() : QStringLiteral("?"));
        }
        for (QObject *child : object->children())
            visit(child);
        if (auto *item = qobject_cast<QQuickItem *>(object))
            for (QQuickItem *child : item->childItems())
                visit(child);
    };
    visit(window->contentItem());
    visit(window);
    return running;
}

// The object named `name` in the window's scene, through both the object and
// the item trees (a sheet's popup is no item of the scene).
QObject *sceneObject(QQuickWindow *window, const QString &name)
{
    QObject *found = nullptr;
    QSet<QObject *> seen;
    const std::function<void(QObject *)> visit = [&](QObject *object) {
        if (!object || found || seen.contains(object))
            return;
        seen.insert(object);
        if (object->objectName() == name) {
            found = object;
            return;
        }
        for (QObject *child : object->children())
            visit(child);
        if (auto *item = qobject_cast<QQuickItem *>(object))
            for (QQuickItem *child : item->childItems())
                visit(child);
    };
    visit(window->contentItem());
    return found;
}

} // namespace

TEST(MainWindowTest, OpensWithoutQmlWarnings)
{
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    ASSERT_TRUE(AppEngine::loadRoot(engine));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("main"));
    EXPECT_EQ(window->width(), 1160);
    EXPECT_EQ(window->height(), 760);
    EXPECT_EQ(window->minimumWidth(), 940);
    EXPECT_EQ(window->minimumHeight(), 600);
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// A click on a sub-tab goes through the section router, and the tabs keep
// following the section afterwards, when a page is opened from elsewhere.
TEST_F(MainWindowViewsTest, SubTabsFollowTheSectionAfterAClick)
{
    navigation.navigate(Page::junk);
    settle();
    const auto selection = [&] {
        QQuickItem *tabs = SceneItems::find(window->contentItem(), [](const QQuickItem &i) {
            return i.property("tabs").isValid() && i.property("selection").isValid();
        });
        return tabs ? tabs->property("selection").toString() : QStringLiteral("<no tabs>");
    };
    EXPECT_EQ(selection(), QStringLiteral("junk"));

    QQuickItem *chat = SceneItems::find(window->contentItem(), [](const QQuickItem &i) {
        return i.property("tab").toMap().value(QStringLiteral("id")).toString() == QLatin1String("chatFiles");
    });
    ASSERT_NE(chat, nullptr);
    click(window, *chat);
    EXPECT_EQ(navigation.page(), Page(Page::clean));
    EXPECT_EQ(navigation.tabs().value(Page::clean), Page(Page::chatFiles));
    EXPECT_EQ(selection(), QStringLiteral("chatFiles"));

    navigation.navigate(Page::privacy);
    settle();
    EXPECT_EQ(selection(), QStringLiteral("privacy"));
}

// The sidebar's arrow keys work at once after a click on a row and after
// the first-run sheet closes, with no Tab first.
TEST_F(MainWindowViewsTest, SidebarTakesTheKeyboardAfterAClickAndTheSheet)
{
    window->requestActivate();
    QQuickItem *list = SceneItems::named(window->contentItem(), QStringLiteral("sidebarList"));
    ASSERT_NE(list, nullptr);
    // A row of another page than the one showing.
    const QString current = navigation.page().id();
    QQuickItem *row = SceneItems::find(list, [&](const QQuickItem &i) {
        const QString page = i.property("page").toString();
        // Ask Pemmo gives the keyboard to its own field (below).
        return !page.isEmpty() && page != current && page != QLatin1String("assistant")
               && i.property("selected").isValid();
    });
    ASSERT_NE(row, nullptr);
    const QString clicked = row->property("page").toString();

    // The list has lost the keyboard; a click on a row brings it back.
    list->setFocus(false);
    ASSERT_FALSE(list->hasActiveFocus());
    click(window, *row);
    EXPECT_EQ(navigation.page().id(), clicked);
    EXPECT_TRUE(list->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Down);
    settle();
    EXPECT_NE(navigation.page().id(), clicked);

    // The first-run sheet's button takes the keyboard; the sheet closing gives it back.
    windowState.setShowPermissions(true);
    settle();
    QQuickItem *finish = SceneItems::named(window->contentItem(), QStringLiteral("finishButton"));
    ASSERT_NE(finish, nullptr);
    click(window, *finish);
    settle();
    EXPECT_FALSE(windowState.showPermissions());
    EXPECT_TRUE(list->hasActiveFocus());
    const Page before = navigation.page();
    QTest::keyClick(window, Qt::Key_Up);
    settle();
    EXPECT_NE(navigation.page(), before);
}

// The first-run sheet answers the keyboard as a sheet does: its keys reach it
// and not the sidebar behind it, Return takes the step's button (Next, then
// Done or Later) and Escape is Later on the permissions step; the sidebar has
// the keyboard again once it closes.
TEST_F(MainWindowViewsTest, TheFirstRunSheetAnswersReturnAndEscape)
{
    window->requestActivate();
    // The sheet is made once per content; a new language builds the content
    // anew, and so the introduction of a first run.
    const struct
    {
        const char *language;
        bool intro;
        QList<Qt::Key> keys;
    } cases[] = {
        {"en", false, {Qt::Key_Return}},
        {"en", false, {Qt::Key_Enter}},
        {"en", false, {Qt::Key_Escape}},
        {"zh", true, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Return}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.intro ? " introduction" : " permissions"));
        Defaults::shared().setValue(QStringLiteral("permissionsOnboarded"), !c.intro);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        settle();
        windowState.setShowPermissions(true);
        settle();
        const Page before = navigation.page();
        QTest::keyClick(window, Qt::Key_Down);
        settle();
        EXPECT_EQ(navigation.page(), before) << "an arrow behind the sheet changed the page";
        for (int i = 0; i < c.keys.size(); ++i) {
            EXPECT_TRUE(windowState.showPermissions()) << "closed before key " << i;
            QTest::keyClick(window, c.keys.at(i));
            settle();
        }
        EXPECT_FALSE(windowState.showPermissions());
        EXPECT_TRUE(Defaults::shared().value(QStringLiteral("permissionsOnboarded")).toBool());
        QQuickItem *list = SceneItems::named(window->contentItem(), QStringLiteral("sidebarList"));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->hasActiveFocus(); }, 5000));
    }
    Defaults::shared().setValue(QStringLiteral("permissionsOnboarded"), true);
}

// A page's search field is one of its controls: Tab from the sidebar reaches
// it, and a screen reader names it, in both languages.
TEST_F(MainWindowViewsTest, TabReachesEachPagesSearchFieldAndItIsNamed)
{
    window->requestActivate();
    const struct
    {
        Page::Id page;
        const char *field;
        const char *en, *zh;
    } fields[] = {
        {Page::apps, "searchField", "Search apps", "搜索应用"},
        {Page::system, "toolboxSearch", "Search tools", "搜索工具"},
        {Page::assistant, "assistantInput", "Ask Pemmo", "问Pemmo"},
    };
    for (const char *language : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        settle();
        for (const auto &f : fields) {
            SCOPED_TRACE(std::string(language) + " " + f.field);
            navigation.navigate(f.page);
            settle();
            QQuickItem *list = SceneItems::named(window->contentItem(), QStringLiteral("sidebarList"));
            ASSERT_NE(list, nullptr);
            list->forceActiveFocus();
            QQuickItem *field = nullptr;
            for (int i = 0; i < 40 && !field; ++i) {
                QTest::keyClick(window, Qt::Key_Tab);
                QQuickItem *focused = window->activeFocusItem();
                if (focused && focused->objectName() == QLatin1String(f.field))
                    field = focused;
            }
            ASSERT_NE(field, nullptr) << "Tab never reached the field";
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->text(QAccessible::Name),
                      QString::fromUtf8(QLatin1String(language) == QLatin1String("en") ? f.en : f.zh));
        }
    }
}

// Simple mode's More button, which shows a chevron and a title of its own
// drawing, has a name for a screen reader, in both languages.
TEST_F(MainWindowViewsTest, SimpleModesMoreButtonIsNamed)
{
    UsageMode().choose(true);
    settle();
    const std::pair<const char *, const char *> rows[] = {{"en", "More"}, {"zh", "更多功能"}};
    for (const auto &[language, name] : rows) {
        SCOPED_TRACE(language);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        settle();
        QQuickItem *more = SceneItems::named(window->contentItem(), QStringLiteral("sidebarMore"));
        ASSERT_NE(more, nullptr);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(more);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(name));
    }
    for (const char *key : {"simpleMode", "textScale"})
        Defaults::shared().remove(QString::fromLatin1(key));
    settle();
}

// In the smallest window at the largest text the sidebar's rows run past its
// bottom bar: the list says it scrolls, and a page chosen elsewhere (a menu,
// the keyboard) brings its row into view.
TEST_F(MainWindowViewsTest, TheSidebarShowsTheRowOfAPageChosenBelowItsFold)
{
    window->resize(940, 600);
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.4);
    settle();
    // Beside the toolbox the companion stands in the bottom bar, so the list
    // is shortest there; beside the overview it has the bar's room back.
    for (const Page page : {Page::system, Page::dashboard, Page::system}) {
        navigation.setPage(page);
        settle();
        QQuickItem *list = SceneItems::named(window->contentItem(), QStringLiteral("sidebarList"));
        ASSERT_NE(list, nullptr);
        if (page == Page::system)
            EXPECT_TRUE(list->property("overflows").toBool()) << "the rows fit: nothing to show here";
        const QQuickItem *row = SceneItems::find(list, [&](const QQuickItem &i) {
            return i.property("page").toString() == page.id() && i.property("selected").isValid();
        });
        ASSERT_NE(row, nullptr) << page.id().toStdString();
        const QRectF shown = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
        EXPECT_GE(shown.top(), -0.5) << page.id().toStdString();
        EXPECT_LE(shown.bottom(), list->height() + 0.5) << page.id().toStdString();
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
    settle();
}

// Ask Pemmo puts the keyboard into its field every time it is shown, also
// when a click on the sidebar brought it.
TEST_F(MainWindowViewsTest, AskPemmoTakesTheKeyboardEachTimeItShows)
{
    window->requestActivate();
    QQuickItem *list = SceneItems::named(window->contentItem(), QStringLiteral("sidebarList"));
    ASSERT_NE(list, nullptr);
    const auto rowOf = [&](const QString &page) {
        return SceneItems::find(list, [&](const QQuickItem &i) {
            return i.property("page").toString() == page && i.property("selected").isValid();
        });
    };
    const auto field = [&] { return SceneItems::named(window->contentItem(), QStringLiteral("assistantInput")); };
    for (const char *other : {"journal", "dashboard"}) {
        QQuickItem *assistant = rowOf(QStringLiteral("assistant"));
        ASSERT_NE(assistant, nullptr);
        click(window, *assistant);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field() && field()->hasActiveFocus(); }, 10000)) << other;
        QQuickItem *away = rowOf(QString::fromLatin1(other));
        ASSERT_NE(away, nullptr);
        click(window, *away);
        EXPECT_TRUE(list->hasActiveFocus());
    }
}

// The companion stands in the bottom bar beside every page but the overview
// and Ask Pemmo, names the page the user sees (a section's child), greets an
// arrival with that page's line, and goes when its setting is turned off.
TEST_F(MainWindowViewsTest, TheCompanionStandsBesideThePageShown)
{
    PemmoCompanionState::forgetGreetings();
    const auto companion = [&] { return SceneItems::named(window->contentItem(), QStringLiteral("pemmoCompanion")); };
    const auto showing = [&](const QString &page) {
        QQuickItem *shown = companion();
        return shown && shown->isVisible() && shown->property("page").toString() == page;
    };
    navigation.navigate(Page::dashboard);
    settle();
    EXPECT_EQ(companion(), nullptr);

    navigation.navigate(Page::junk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return showing(QStringLiteral("junk")); }, 10000));
    QQuickItem *badge = SceneItems::named(companion(), QStringLiteral("companionBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->property("symbol").toString(), QStringLiteral("sparkles"));
    QQuickItem *settings = SceneItems::named(window->contentItem(), QStringLiteral("settingsButton"));
    ASSERT_NE(settings, nullptr);
    EXPECT_GE(settings->mapToScene({0, 0}).y(), companion()->mapToScene({0, companion()->height()}).y())
        << "the companion stands over the settings button";
    // Its first page is no arrival: it says nothing yet.
    QQuickItem *mini = SceneItems::named(companion(), QStringLiteral("companionMini"));
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->property("bubbleText").toString(), QString());

    // An arrival at a section's child: the child's symbol and line.
    navigation.navigate(Page::largeFiles);
    ASSERT_TRUE(QTest::qWaitFor([&] { return showing(QStringLiteral("largeFiles")); }, 10000));
    EXPECT_EQ(badge->property("symbol").toString(), QStringLiteral("scalemass.fill"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return mini->property("bubbleText").toString() == QLatin1String("Let me weigh what's taking space"); },
        10000));

    navigation.navigate(Page::assistant);
    ASSERT_TRUE(QTest::qWaitFor([&] { return companion() == nullptr; }, 10000));
    navigation.navigate(Page::security);
    ASSERT_TRUE(QTest::qWaitFor([&] { return showing(QStringLiteral("security")); }, 10000));
    Defaults::shared().setValue(QStringLiteral("pemmoCompanion"), false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return companion() == nullptr; }, 10000));
    Defaults::shared().remove(QStringLiteral("pemmoCompanion"));
}

// The companion's bubble rises above the bottom bar; in the smallest window
// at the largest text, where the rows run down to the bar, it covers none of
// them, the last one scrolled into view among them.
TEST_F(MainWindowViewsTest, TheCompanionsBubbleCoversNoSidebarRow)
{
    PemmoCompanionState::forgetGreetings();
    window->resize(940, 600);
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.4);
    navigation.navigate(Page::junk);
    settle();
    QQuickItem *companion = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (companion = SceneItems::named(window->contentItem(), QStringLiteral("pemmoCompanion"))); },
        10000));
    QQuickItem *list = SceneItems::named(window->contentItem(), QStringLiteral("sidebarList"));
    ASSERT_NE(list, nullptr);
    list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
    navigation.navigate(Page::largeFiles);
    QQuickItem *bubble = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            bubble = SceneItems::named(companion, QStringLiteral("miniBubble"));
            return bubble && bubble->opacity() > 0.99;
        },
        10000));
    settle();
    const QRectF bubbleRect = bubble->mapRectToScene(QRectF(0, 0, bubble->width(), bubble->height()));
    const QRectF listRect = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    int rows = 0;
    SceneItems::find(list, [&](const QQuickItem &row) {
        if (!row.property("selected").isValid() || row.property("page").toString().isEmpty())
            return false;
        const QRectF shown = row.mapRectToScene(QRectF(0, 0, row.width(), row.height())) & listRect;
        if (shown.height() < 1)
            return false;
        ++rows;
        const QRectF covered = shown & bubbleRect;
        EXPECT_LT(covered.height(), 1) << row.property("page").toString().toStdString();
        return false;
    });
    EXPECT_GT(rows, 0);
    Defaults::shared().remove(QStringLiteral("textScale"));
    settle();
}

// Undo on the toast hands its clean record to the shared messages, which
// have the clean history put the files back.
TEST_F(MainWindowViewsTest, ToastUndoRestoresTheCleanRecord)
{
    const QString original = home.filePath(QStringLiteral("Library/Caches/app/a.cache"));
    const QString trashed = home.makeFile(QStringLiteral(".Trash/a.cache"), 2000);
    CleanRecord record;
    record.title = QStringLiteral("Clean system junk");
    record.count = 1;
    record.undo = QList<UndoPair>{{original, trashed}};
    record.schema = CleanRecord::currentSchema;
    CleanHistory::save({record});

    Toast toast;
    toast.title = QStringLiteral("Moved 2 KB to Trash");
    toast.symbol = QStringLiteral("checkmark.circle.fill");
    toast.recordID = record.id;
    toast.inTrash = true;
    messages.setToast(toast);
    settle();

    QQuickItem *view = SceneItems::named(window->contentItem(), QStringLiteral("toast"));
    ASSERT_NE(view, nullptr);
    QQuickItem *undo = SceneItems::find(
        view, [](const QQuickItem &i) { return i.property("text").toString() == QLatin1String("Undo"); });
    ASSERT_NE(undo, nullptr);
    click(window, *undo);

    // The files come back through the deletion engine's queue, off the GUI
    // thread; the message follows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return messages.toast() && messages.toast()->title != QLatin1String("Moved 2 KB to Trash"); }, 10000));
    EXPECT_TRUE(QFileInfo::exists(original));
    EXPECT_FALSE(QFileInfo::exists(trashed));
    ASSERT_TRUE(messages.toast().has_value());
    EXPECT_EQ(messages.toast()->title, QStringLiteral("Undone — restored 1 item"));
}

// Choosing the usage mode writes two of the settings the content is built
// for (simple mode and the text scale): the window builds its content once
// for both, not once per setting.
// The Pemmo menu names the product as the status panel and About do, with
// no space after the Chinese verb.
TEST_F(MainWindowViewsTest, ThePemmoMenuNamesTheProductAsElsewhere)
{
    QObject *menuBar = window->findChild<QObject *>(QStringLiteral("mainMenu"));
    ASSERT_NE(menuBar, nullptr);
    QQmlListReference menus(menuBar, "menus");
    ASSERT_GE(menus.count(), 1);
    const std::pair<const char *, QStringList> rows[] = {
        {"en", {"About Pemmo", "Quit Pemmo"}},
        {"zh", {QString::fromUtf8("关于Pemmo"), QString::fromUtf8("退出Pemmo")}},
    };
    for (const auto &[language, texts] : rows) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        settle();
        QQmlListReference actions(menus.at(0), "actions");
        QStringList shown;
        for (qsizetype i = 0; i < actions.count(); ++i)
            shown << actions.at(i)->property("text").toString();
        EXPECT_EQ(shown, texts) << language;
    }
}

TEST_F(MainWindowViewsTest, SettingsWrittenTogetherRebuildTheContentOnce)
{
    QQuickItem *content = SceneItems::named(window->contentItem(), QStringLiteral("rootContent"));
    ASSERT_NE(content, nullptr);
    QSignalSpy built(content, SIGNAL(itemAdded(int, QQuickItem *)));
    UsageMode().choose(true);
    settle();
    EXPECT_EQ(built.count(), 1);
    EXPECT_NE(SceneItems::named(window->contentItem(), QStringLiteral("sidebar")), nullptr);

    for (const char *key : {"simpleMode", "textScale"})
        Defaults::shared().remove(QString::fromLatin1(key));
    settle();
    EXPECT_EQ(built.count(), 2);
}

// The sidebar keeps the width it had before the content was built for a
// new text scale: the default width of the full mode is under the simple
// mode's narrowest, so simple mode takes its own default, and going back to
// the full mode brings the full default back (not the simple mode's narrowest,
// which the new content's split view had clamped the old width to).
TEST_F(MainWindowViewsTest, TheSidebarTakesEachModesDefaultWidthAfterATextScaleChange)
{
    const auto sidebarWidth = [&] {
        QQuickItem *sidebar = SceneItems::named(window->contentItem(), QStringLiteral("sidebar"));
        return sidebar ? sidebar->width() : -1.0;
    };
    const auto widthBecomes = [&](double width) {
        return QTest::qWaitFor([&] { return qAbs(sidebarWidth() - width) < 0.5; }, 5000);
    };
    ASSERT_TRUE(widthBecomes(228)) << sidebarWidth();
    const struct
    {
        bool simple;
        double width;
    } steps[] = {{true, 228 * 1.15}, {false, 228}, {true, 228 * 1.15}};
    for (const auto &step : steps) {
        UsageMode().choose(step.simple);
        settle();
        EXPECT_TRUE(widthBecomes(step.width)) << step.simple << ": " << sidebarWidth();
        // It stays there.
        settle();
        EXPECT_NEAR(sidebarWidth(), step.width, 0.5) << step.simple;
    }
    for (const char *key : {"simpleMode", "textScale"})
        Defaults::shared().remove(QString::fromLatin1(key));
    settle();
}

// The window opens still: the first page, the selected sidebar row and the
// empty toast are there at once (in software rendering every moving frame is
// drawn by the processor). A later page change still rises in.
TEST(MainWindowTest, OpensWithNothingMovingAndPageChangesStillRiseIn)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    QQmlApplicationEngine engine;
    ASSERT_TRUE(AppEngine::loadRoot(engine));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QStringList atOpening = runningAnimations(window);
    EXPECT_TRUE(atOpening.isEmpty()) << atOpening.join(", ").toStdString();

    WindowState::shared().setShowPermissions(false);
    Navigation::shared().navigate(Page::uninstaller);
    const QStringList moving = runningAnimations(window);
    EXPECT_TRUE(moving.contains(QStringLiteral("QQuickParallelAnimation in DetailColumn.qml")))
        << moving.join(", ").toStdString();
    // The change squashes the sidebar (its mark, the row now selected).
    EXPECT_TRUE(moving.contains(QStringLiteral("QQuickParallelAnimation in JellyScale.qml")))
        << moving.join(", ").toStdString();
    Navigation::shared().navigate(Page::dashboard);
    Defaults::shared().remove(QStringLiteral("language"));
}

// The sheets most starts never show are read from their files at their first
// opening, and then open.
TEST_F(MainWindowViewsTest, TheBusyAppsSheetIsMadeAtItsFirstOpening)
{
    EXPECT_EQ(sceneObject(window, QStringLiteral("releasePopup")), nullptr);
    EXPECT_EQ(sceneObject(window, QStringLiteral("adminPrompt")), nullptr);
    windowState.setShowRelease(true);
    settle();
    QObject *sheet = sceneObject(window, QStringLiteral("releasePopup"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, 3000));
    windowState.setShowRelease(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }, 3000));
}

// The sheets over the window hold the keyboard while they are open: the arrow
// keys do not reach the sidebar behind them, Escape closes them, and the
// sidebar has the keyboard again afterwards.
TEST_F(MainWindowViewsTest, SheetsOverThePageHoldTheKeyboard)
{
    window->requestActivate();
    // The journal page's view, which opens the weekly report and the collection.
    const auto journal = [&]() -> QQuickItem * {
        return SceneItems::find(window->contentItem(),
                                [](const QQuickItem &i) { return i.property("showReport").isValid(); });
    };
    const struct
    {
        const char *name;
        Page::Id page;
        std::function<void(bool)> show;
        std::function<bool()> shown;
    } sheets[] = {
        {"busy apps", Page::dashboard, [&](bool on) { windowState.setShowRelease(on); },
         [&] { return windowState.showRelease(); }},
        {"weekly report", Page::journal, [&](bool on) { journal()->setProperty("showReport", on); },
         [&] { return journal()->property("showReport").toBool(); }},
        {"collection", Page::journal, [&](bool on) { journal()->setProperty("showDex", on); },
         [&] { return journal()->property("showDex").toBool(); }},
    };
    for (const auto &sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        navigation.navigate(sheet.page);
        settle();
        if (sheet.page == Page::journal)
            ASSERT_NE(journal(), nullptr);
        QQuickItem *list = SceneItems::named(window->contentItem(), QStringLiteral("sidebarList"));
        ASSERT_NE(list, nullptr);
        list->forceActiveFocus();
        sheet.show(true);
        settle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->hasActiveFocus(); }, 5000)) << "the sheet took no keyboard";
        QTest::keyClick(window, Qt::Key_Down);
        settle();
        EXPECT_EQ(navigation.page(), Page(sheet.page)) << "an arrow behind the sheet changed the page";
        QTest::keyClick(window, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(sheet.shown());
        if (sheet.shown())
            sheet.show(false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->hasActiveFocus(); }, 5000));
    }
}

// Closing a menu with Escape, the pointer still on its title, leaves the bar
// closed: passing the next title opens nothing, and a click on it opens it.
TEST_F(MainWindowViewsTest, AMenuClosedWithEscapeLetsTheNextTitleOpenOnItsClick)
{
    window->requestActivate();
    QObject *bar = window->findChild<QObject *>(QStringLiteral("mainMenu"));
    ASSERT_NE(bar, nullptr);
    const auto title = [&](const char *text) {
        return SceneItems::find(window->contentItem(), [&](const QQuickItem &item) {
            return item.inherits("QQuickMenuBarItem") && item.property("text") == QLatin1String(text);
        });
    };
    const auto menuOf = [](QQuickItem *item) { return item->property("menu").value<QObject *>(); };
    const auto centre = [&](QQuickItem *item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    QQuickItem *pemmo = title("Pemmo");
    QQuickItem *view = title("View");
    ASSERT_NE(pemmo, nullptr);
    ASSERT_NE(view, nullptr);
    // Hover follows a pointer, which the test platform does not announce.
    for (QQuickItem *item : {pemmo, view})
        item->setProperty("hoverEnabled", true);

    QTest::mouseMove(window, centre(pemmo));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(pemmo));
    settle();
    ASSERT_TRUE(menuOf(pemmo)->property("visible").toBool());
    ASSERT_TRUE(pemmo->property("hovered").toBool());
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    ASSERT_FALSE(menuOf(pemmo)->property("visible").toBool());

    QTest::mouseMove(window, centre(view));
    settle();
    EXPECT_FALSE(menuOf(view)->property("visible").toBool()) << "no menu opens on hover while none is open";
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(view));
    settle();
    EXPECT_TRUE(menuOf(view)->property("visible").toBool());
    // A click on the open menu's title still closes it.
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(view));
    settle();
    EXPECT_FALSE(menuOf(view)->property("visible").toBool());
}
