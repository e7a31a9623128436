#include "app/AboutPanel.h"
#include "app/AppEngine.h"
#include "app/Navigation.h"
#include "app/WindowState.h"
#include "foundation/Defaults.h"
#include "product/FeedbackCenter.h"
#include "support/FakeSystemStatus.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using SceneItems::click;
using SceneItems::settle;

// Types `text` into the window's focused item, one key at a time.
void type(QQuickWindow *window, const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

QString screensDir()
{
    const QString fromEnv = qEnvironmentVariable("VESK_SCREENS_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VESK_SCREENS_DIR) : fromEnv;
}

// The real main window on the shared navigation and window state, with
// reduced effects so nothing is caught mid-animation.
class QuickSearchFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("language"), QStringLiteral("zh"));
        defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
        defaults.setValue(QStringLiteral("reducedEffects"), true);
        ASSERT_TRUE(AppEngine::loadRoot(engine));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        windowState.setShowPermissions(false);
        navigation.navigate(Page::dashboard);
        settle();
    }
    void TearDown() override
    {
        windowState.setPaletteOpen(false);
        navigation.navigate(Page::dashboard);
        for (const char *key : {"language", "reducedEffects", "toolboxMoreExpanded"})
            Defaults::shared().remove(QString::fromLatin1(key));
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    }

    QQuickItem *named(const char *name) const
    {
        return SceneItems::named(window->contentItem(), QString::fromLatin1(name));
    }
    QString visibleView() const
    {
        QQuickItem *host = named("pageHost");
        QQuickItem *view = host ? SceneItems::shownView(host) : nullptr;
        return view ? view->objectName() : QString();
    }

    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    Navigation &navigation = Navigation::shared();
    WindowState &windowState = WindowState::shared();
};

} // namespace

// ⌘K, pinyin initials, Return: the space map opens. Then a toolbox card
// opens its tool in place and the back button returns to the grid.
TEST_F(QuickSearchFlowTest, PinyinInitialsOpenAPageAndToolboxCardsComeBack)
{
    window->requestActivate();
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(windowState.paletteOpen());
    QQuickItem *field = named("paletteField");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasActiveFocus());

    type(window, QStringLiteral("kjdt"));
    settle();
    QQuickItem *first = named("paletteRow_p.diskMap");
    ASSERT_NE(first, nullptr);
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_FALSE(windowState.paletteOpen());
    EXPECT_EQ(navigation.page(), Page(Page::space));
    EXPECT_EQ(navigation.visiblePage(), Page(Page::diskMap));
    EXPECT_EQ(visibleView(), QStringLiteral("section_space"));
    EXPECT_EQ(named("commandPalette"), nullptr);

    navigation.navigate(Page::system);
    settle();
    EXPECT_EQ(visibleView(), QStringLiteral("toolbox"));
    QQuickItem *card = named("toolCard_openFixer");
    ASSERT_NE(card, nullptr);
    click(window, *card);
    EXPECT_EQ(navigation.tabs().value(Page::system), Page(Page::openFixer));
    EXPECT_EQ(named("toolboxOverview"), nullptr);
    QQuickItem *back = named("toolboxBack");
    ASSERT_NE(back, nullptr);
    click(window, *back);
    EXPECT_FALSE(navigation.tabs().contains(Page::system));
    EXPECT_NE(named("toolboxOverview"), nullptr);
}

// The toolbox answers the keyboard: Tab from the sidebar reaches the tool
// cards and the More Tools header, Return opens a tool and Tab then reaches
// the button back to the toolbox, which Space presses.
TEST_F(QuickSearchFlowTest, TabReachesTheToolsAndTheWayBack)
{
    window->requestActivate();
    navigation.navigate(Page::system);
    settle();
    const auto tabTo = [&](const std::function<bool(const QString &)> &wanted) -> QQuickItem * {
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem *focused = window->activeFocusItem();
            if (focused && wanted(focused->objectName()))
                return focused;
        }
        return nullptr;
    };
    QQuickItem *list = named("sidebarList");
    ASSERT_NE(list, nullptr);
    list->forceActiveFocus();
    ASSERT_NE(tabTo([](const QString &name) { return name == QLatin1String("moreToolsHeader"); }), nullptr);
    list->forceActiveFocus();
    QQuickItem *card = tabTo([](const QString &name) { return name.startsWith(QLatin1String("toolCard_")); });
    ASSERT_NE(card, nullptr) << "Tab never reached a tool";
    const QString cardName = card->objectName();
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    ASSERT_TRUE(navigation.tabs().contains(Page::system));
    EXPECT_EQ(QStringLiteral("toolCard_") + navigation.tabs().value(Page::system).id(), cardName);

    list->forceActiveFocus();
    ASSERT_NE(tabTo([](const QString &name) { return name == QLatin1String("toolboxBack"); }), nullptr);
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_FALSE(navigation.tabs().contains(Page::system));
    EXPECT_NE(named("toolboxOverview"), nullptr);
}

// Escape and a click beside the card close the palette; each opening starts empty.
TEST_F(QuickSearchFlowTest, EscapeAndTheBackdropClose)
{
    window->requestActivate();
    windowState.setPaletteOpen(true);
    settle();
    type(window, QStringLiteral("zzzz"));
    settle();
    ASSERT_NE(named("paletteNoMatch"), nullptr);
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_TRUE(windowState.paletteOpen());
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(windowState.paletteOpen());

    windowState.setPaletteOpen(true);
    settle();
    EXPECT_EQ(named("paletteNoMatch"), nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, window->height() - 20));
    settle();
    EXPECT_FALSE(windowState.paletteOpen());
}

// The no-match line repeats the query as it was typed, in both languages:
// angle brackets are characters, not markup (the line read "No results for
// “zz”" in bold for the query <b>zz</b>).
TEST_F(QuickSearchFlowTest, TheNoMatchLineShowsTheQueryAsTyped)
{
    window->requestActivate();
    const QString query = QStringLiteral("<b>zz</b> & <i>q");
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        settle();
        windowState.setPaletteOpen(true);
        settle();
        type(window, query);
        settle();
        QQuickItem *line = named("paletteNoMatch");
        ASSERT_NE(line, nullptr);
        const QString shown = line->property("text").toString();
        EXPECT_TRUE(shown.contains(query)) << shown.toStdString();
        // Laid out as plain text, the line is exactly as wide as its characters.
        const QFontMetricsF metrics(line->property("font").value<QFont>());
        EXPECT_NEAR(line->property("contentWidth").toReal(), metrics.horizontalAdvance(shown), 2.0);
        windowState.setPaletteOpen(false);
        settle();
    }
}

// The keyboard stays in the search field while the palette is open: Tab and
// Shift+Tab do not carry it to the sidebar behind (where Escape no longer
// closed the palette and the arrows changed the page under it).
TEST_F(QuickSearchFlowTest, TabKeepsTheKeyboardInTheSearch)
{
    window->requestActivate();
    const Page before = navigation.page();
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        SCOPED_TRACE(modifiers == Qt::NoModifier ? "Tab" : "Shift+Tab");
        windowState.setPaletteOpen(true);
        settle();
        QQuickItem *field = named("paletteField");
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Tab, modifiers);
        settle();
        EXPECT_TRUE(field->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        settle();
        EXPECT_EQ(navigation.page(), before) << "the arrows reached the sidebar";
        QTest::keyClick(window, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(windowState.paletteOpen());
    }
}

// While a sheet covers the window, the search key and the quick search
// command leave the palette closed: it would open unseen under the sheet and
// spring up when the sheet closes.
TEST_F(QuickSearchFlowTest, TheSearchStaysClosedUnderASheet)
{
    window->requestActivate();
    const struct
    {
        const char *sheet;
        std::function<void(bool)> show;
    } sheets[] = {
        {"permissions", [this](bool on) { windowState.setShowPermissions(on); }},
        {"busy apps", [this](bool on) { windowState.setShowRelease(on); }},
        {"feedback", [](bool on) { FeedbackCenter::shared().setShowSheet(on); }},
    };
    for (const auto &row : sheets) {
        SCOPED_TRACE(row.sheet);
        row.show(true);
        settle();
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        settle();
        EXPECT_FALSE(windowState.paletteOpen());
        windowState.setPaletteOpen(true);
        settle();
        EXPECT_FALSE(windowState.paletteOpen());
        row.show(false);
        settle();
        EXPECT_FALSE(windowState.paletteOpen());
        EXPECT_EQ(named("paletteNoMatch"), nullptr);
        // With the sheet gone the key opens it again.
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        settle();
        EXPECT_TRUE(windowState.paletteOpen());
        windowState.setPaletteOpen(false);
        settle();
    }
}

// A question asked over a page (the clean-up's review, a deletion) is a sheet
// too: the search key leaves the palette closed and the keyboard with the
// question, so Escape still cancels it; the key opens the palette again once
// the question is answered.
TEST_F(QuickSearchFlowTest, TheSearchStaysClosedUnderAQuestion)
{
    window->requestActivate();
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vesk.Design\n"
                      "PemmoDialog { title: \"Remove?\"; confirmTitle: \"Remove\"\n"
                      "  property int cancels: 0\n"
                      "  onCancel: { cancels += 1; close() } }\n",
                      QUrl());
    std::unique_ptr<QObject> dialog(component.beginCreate(engine.rootContext()));
    ASSERT_NE(dialog, nullptr) << component.errorString().toStdString();
    dialog->setProperty("parent", QVariant::fromValue(window->contentItem()));
    component.completeCreate();
    QMetaObject::invokeMethod(dialog.get(), "open");
    settle();
    ASSERT_TRUE(dialog->property("opened").toBool());

    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(windowState.paletteOpen());
    EXPECT_EQ(named("paletteField"), nullptr);
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_EQ(dialog->property("cancels").toInt(), 1);
    EXPECT_FALSE(dialog->property("visible").toBool());

    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(windowState.paletteOpen());
    QQuickItem *field = named("paletteField");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasActiveFocus());
}

// Pictures of the palette (empty, a pinyin query, no match), the toolbox
// while searching and the About window, in both languages.
TEST_F(QuickSearchFlowTest, Screens)
{
    window->requestActivate();
    for (const char *lang : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        settle();
        const QString folder = screensDir() + QStringLiteral("/palette/");
        ASSERT_TRUE(QDir().mkpath(folder));
        const struct
        {
            const char *name;
            const char *typed;
        } shots[] = {{"empty", ""}, {"pinyin", "qingli"}, {"none", "zzzz"}};
        for (const auto &shot : shots) {
            windowState.setPaletteOpen(true);
            settle();
            type(window, QString::fromLatin1(shot.typed));
            settle();
            EXPECT_TRUE(window->grabWindow().save(folder + QString::fromLatin1(lang) + u'-'
                                                  + QString::fromLatin1(shot.name) + QStringLiteral(".png")));
            windowState.setPaletteOpen(false);
            settle();
        }

        navigation.navigate(Page::system);
        settle();
        QQuickItem *search = named("toolboxSearch");
        ASSERT_NE(search, nullptr);
        search->forceActiveFocus();
        type(window, QStringLiteral("battery"));
        settle();
        const QString toolbox = screensDir() + QStringLiteral("/toolbox/");
        ASSERT_TRUE(QDir().mkpath(toolbox));
        EXPECT_TRUE(window->grabWindow().save(toolbox + QString::fromLatin1(lang) + QStringLiteral("-search.png")));
        // Cleared, with the group open.
        QQuickItem *clear = named("clearToolboxSearch");
        ASSERT_NE(clear, nullptr);
        click(window, *clear);
        Defaults::shared().setValue(QStringLiteral("toolboxMoreExpanded"), true);
        settle();
        EXPECT_NE(named("toolCard_lidDepth"), nullptr);
        EXPECT_TRUE(window->grabWindow().save(toolbox + QString::fromLatin1(lang) + QStringLiteral("-more.png")));
        Defaults::shared().remove(QStringLiteral("toolboxMoreExpanded"));
        navigation.navigate(Page::dashboard);
        settle();

        // The menu's panel, on the window's engine.
        AboutPanel &about = *engine.singletonInstance<AboutPanel *>(qmlTypeId("Vesk.App", 1, 0, "AboutPanel"));
        about.show();
        ASSERT_NE(about.window(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about.window()));
        settle();
        const QString aboutFolder = screensDir() + QStringLiteral("/about/");
        ASSERT_TRUE(QDir().mkpath(aboutFolder));
        EXPECT_TRUE(
            about.window()->grabWindow().save(aboutFolder + QString::fromLatin1(lang) + QStringLiteral(".png")));
        about.window()->close();
    }
    // The About window keeps its size fixed to its content; the offscreen
    // platform says it cannot pass size limits on, which is no fault of ours.
    QStringList kept;
    for (const QString &message : warnings.messages()) {
        if (!message.startsWith(QLatin1String("This plugin does not support propagateSizeHints")))
            kept << message;
    }
    EXPECT_TRUE(kept.isEmpty()) << kept.join('\n').toStdString();
    warnings.clear();
}
