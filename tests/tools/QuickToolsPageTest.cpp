/*
 * Checks the quick tools page at two levels: the tile data it hands out for a model, and the QML
 * view loaded over it. The fixture first stores English, reduced effects and two desktop switches;
 * a test then builds a model, a page on it and, where needed, a view. Readings and switch changes
 * finish asynchronously, so results are read after settle() or a timed wait. The language lives in
 * the shared Defaults, so tests that change it put English back before they end.
 */
#include "tools/QuickToolsPage.h"
#include "foundation/Defaults.h"
#include "platform/desktop/ForeignDefaults.h"
#include "support/FakeDesktopSwitches.h"
#include "support/FakeScreenSaver.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"
#include "tools/QuickToolsModel.h"
#include "tools/ToolsSettings.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

using Switch = platform::DesktopSwitches::Switch;

namespace {

// Writes the shared default, which a page that already exists follows too: a test can switch
// language midway and read the new texts from the same page.
void setLanguage(const char *lang)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
}

// An unknown tool gives an empty map, so a misspelt name shows up as an empty text in the
// comparison, not as a crash.
QVariantMap tile(const QuickToolsPage &page, const char *tool)
{
    return page.tiles().value(QString::fromLatin1(tool)).toMap();
}

QString line(const QuickToolsPage &page, const char *tool)
{
    return tile(page, tool).value(QStringLiteral("line")).toString();
}

// Lets the page's reading and the workers run until nothing is left.
void settle()
{
    // One pass is not enough: handling an event can start a worker, and a finished worker can post
    // a result that needs another turn of the event loop. Four rounds let such chains run out.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
    }
    SceneItems::settle();
}

// The members are built before the constructor body runs, so the fakes are in place when the
// switches are set, and both come before any model in a test body.
class QuickToolsPageTest : public ::testing::Test
{
protected:
    QuickToolsPageTest()
    {
        setLanguage("en");
        // Pictures of the settled tiles, not of their changes.
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        // A desktop without night light or ambient colour, scrolling naturally.
        switches.set(Switch::darkMode, false);
        // On, while a tile starts out as Off, so the change to On proves that the reading reached
        // the page.
        switches.set(Switch::naturalScroll, true);
    }

    FakeDesktopSwitches switches;
    FakeScreenSaver screenSaver;
};

} // namespace

TEST_F(QuickToolsPageTest, TilesShowTheModelsStatesInTheirGroups)
{
    // Declared before the page that is built on it, so it is destroyed after the page.
    QuickToolsModel model;
    QuickToolsPage page(model);
    QStringList names;
    QStringList tools;
    // The tools of all groups are joined into one list, so the comparison below also fixes their
    // order across the page.
    for (const QVariant &group : page.groups()) {
        names << group.toMap().value(QStringLiteral("name")).toString();
        tools << group.toMap().value(QStringLiteral("tools")).toStringList();
    }
    EXPECT_EQ(names, (QStringList{"File Utilities", "Display & Input", "Temporary Tools"}));
    EXPECT_EQ(tools, (QStringList{"desktopIcons", "hiddenFiles", "pathBar", "fileExtensions", "emptyTrash",
                                  "nightShift", "trueTone", "naturalScroll", "keepAwake", "cleanKeyboard"}));

    // Before the first reading: every switch off, none unavailable.
    struct Row
    {
        const char *tool;
        const char *before;
        const char *after;
    };
    // Night light and ambient colour were never set in the fixture, so the reading turns their Off
    // into unavailable. Keep awake becomes On through the tap, not through the reading. The two
    // tools that are actions keep the same line throughout.
    const Row rows[] = {
        {"hiddenFiles", "Off", "Off"},
        {"emptyTrash", "Permanently delete Trash", "Permanently delete Trash"},
        {"nightShift", "Off", "Not available · Open Settings"},
        {"trueTone", "Off", "Not available · Open Settings"},
        {"naturalScroll", "Off", "On"},
        {"keepAwake", "Off", "On"},
        {"cleanKeyboard", "Disable keys while wiping", "Disable keys while wiping"},
    };
    // The rows are UTF-8 because of the middle dot; read as Latin-1 it would become two characters
    // and never match.
    for (const Row &row : rows)
        EXPECT_EQ(line(page, row.tool), QString::fromUtf8(row.before)) << row.tool;

    page.refresh();
    settle();
    page.tap(QStringLiteral("keepAwake"));
    // The switch turns on some time after the tap. The test stops here if it does not, since the
    // rows below expect On.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.isOn(QuickTool::keepAwake); }, 10000));
    for (const Row &row : rows)
        EXPECT_EQ(line(page, row.tool), QString::fromUtf8(row.after)) << row.tool;
    // The accessible value carries the bare state, without the hint about settings that the tile's
    // line adds.
    EXPECT_EQ(tile(page, "nightShift").value(QStringLiteral("accessibleValue")), QStringLiteral("Not available"));
    EXPECT_EQ(tile(page, "naturalScroll").value(QStringLiteral("accessibleValue")), QStringLiteral("On"));
    // An action has no state to announce, so its value is empty.
    EXPECT_EQ(tile(page, "emptyTrash").value(QStringLiteral("accessibleValue")), QString());
    EXPECT_EQ(tile(page, "emptyTrash").value(QStringLiteral("destructive")), true);
    EXPECT_EQ(tile(page, "trueTone").value(QStringLiteral("tooltip")),
              QStringLiteral("Can't read this setting: unsupported display or changed by a macOS update"));

    // An unavailable switch leads to the system's settings and changes nothing.
    page.tap(QStringLiteral("nightShift"));
    // Gives a write that the tap might have started time to be recorded before the check for none.
    settle();
    EXPECT_TRUE(switches.writes().isEmpty());
    EXPECT_TRUE(model.isUnsupported(QuickTool::nightShift));

    // In the other language the groups and lines follow.
    setLanguage("zh");
    // Nothing is settled after the language change, so the page has to answer in the new language
    // at once.
    EXPECT_EQ(page.groups().first().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("文件整理辅助"));
    EXPECT_EQ(line(page, "keepAwake"), QStringLiteral("已开启"));
    EXPECT_EQ(line(page, "trueTone"), QStringLiteral("这台 Mac 不支持 · 去系统设置"));
    setLanguage("en");
    // Takes back the earlier tap, so keep awake is not left on when the test ends.
    page.tap(QStringLiteral("keepAwake"));
}

// Walks the dialog twice, once to Cancel and once to Empty, and judges both by whether a real file
// in the temporary home's trash still exists.
TEST_F(QuickToolsPageTest, TheTrashIsEmptiedOnlyFromTheDialogsConfirmButton)
{
    TempHome home;
    const QString kept = home.makeFile(QStringLiteral(".Trash/kept.txt"), 10);
    QuickToolsModel model;
    QuickToolsPage page(model);
    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Tools"), QStringLiteral("QuickToolsView"),
                                    {{QStringLiteral("page"), QVariant::fromValue(&page)}}, QSize(900, 760));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    settle();

    SceneItems::click(harness.window(), view, QStringLiteral("tile_emptyTrash"));
    // Checked before settling: the click itself must put the page into its confirming state.
    EXPECT_TRUE(page.confirmingTrash());
    settle();
    // Searches from the window's content item, not from the view, so a dialog placed outside the
    // page's own item is found too. The match is by English text, which the fixture's language
    // provides.
    QQuickItem *cancel = SceneItems::find(harness.window()->contentItem(), [](const QQuickItem &item) {
        return item.property("text") == QStringLiteral("Cancel");
    });
    ASSERT_NE(cancel, nullptr);
    SceneItems::savePicture(harness.window(), SceneItems::screensDir(QStringLiteral("quicktools")),
                            QStringLiteral("trash-dialog"));
    SceneItems::click(harness.window(), *cancel);
    settle();
    EXPECT_FALSE(page.confirmingTrash());
    EXPECT_TRUE(QFileInfo::exists(kept));

    SceneItems::click(harness.window(), view, QStringLiteral("tile_emptyTrash"));
    settle();
    QQuickItem *empty = SceneItems::find(harness.window()->contentItem(), [](const QQuickItem &item) {
        return item.property("text") == QStringLiteral("Empty");
    });
    ASSERT_NE(empty, nullptr);
    SceneItems::click(harness.window(), *empty);
    // Deleting goes on after the click returns, so the file is polled for up to 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(kept); }, 30000));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(QuickToolsPageTest, PicturesInBothLanguages)
{
    // The setting is true only while the model is built. The notice is still expected further
    // down, so the model has to pick the value up in its constructor; resetting it at once keeps
    // it from reaching later tests.
    ToolsSettings::lidAwakeByVesk.set(true);
    QuickToolsModel model;
    ToolsSettings::lidAwakeByVesk.set(false);
    QuickToolsPage page(model);
    model.toggle(QuickTool::keepAwake);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.isOn(QuickTool::keepAwake); }, 10000));
    const QString folder = SceneItems::screensDir(QStringLiteral("quicktools"));
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        // A new harness in each round, made after the language is stored, so the view is built in
        // that language while model and page carry over.
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Tools"), QStringLiteral("QuickToolsView"),
                                        {{QStringLiteral("page"), QVariant::fromValue(&page)}}, QSize(900, 820));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        settle();
        QQuickItem *notice = SceneItems::named(view, QStringLiteral("lidRecoveryNotice"));
        ASSERT_NE(notice, nullptr);
        // Finding the item is not enough; a height above zero shows that the notice takes up room
        // in the layout.
        EXPECT_GT(notice->height(), 0);
        SceneItems::savePicture(harness.window(), folder, QStringLiteral("page-") + QString::fromLatin1(lang));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    setLanguage("en");
    model.toggle(QuickTool::keepAwake);
}

// In the narrowest main window the page gets, every tile's title and line
// read whole, in both languages.
TEST_F(QuickToolsPageTest, TilesReadWholeInANarrowWindow)
{
    QuickToolsModel model;
    QuickToolsPage page(model);
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Tools"), QStringLiteral("QuickToolsView"),
                                        {{QStringLiteral("page"), QVariant::fromValue(&page)}}, QSize(700, 760));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        settle();
        // Guards against an empty pass: with no matching tile, no text would be checked and the
        // test would succeed without having looked at anything.
        int tiles = 0;
        // The callback always returns false, so the search never stops at a match and serves as a
        // walk over the whole tree.
        SceneItems::find(view, [&](const QQuickItem &item) {
            if (!item.objectName().startsWith(QStringLiteral("tile_")))
                return false;
            ++tiles;
            SceneItems::find(const_cast<QQuickItem *>(&item), [&](const QQuickItem &text) {
                // QQuickText is a private Qt class, so the text items are recognised by their
                // class name.
                if (QByteArray(text.metaObject()->className()) == "QQuickText")
                    EXPECT_FALSE(text.property("truncated").toBool())
                        << item.objectName().toStdString() << ": " << text.property("text").toString().toStdString();
                return false;
            });
            return false;
        });
        EXPECT_GT(tiles, 0);
    }
    setLanguage("en");
}
