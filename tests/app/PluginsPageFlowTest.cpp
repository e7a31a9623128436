// The system plug-ins page end to end in the main window: a fixture system
// root and home with plug-ins, signature results and a fake pkgutil; the
// flagged list with its pre-selection and badges, every plug-in, the
// confirmation in both delete modes, a removal of two (one system-wide) into
// the fixture Trash with the reload, and the empty page. Keeps a picture of
// each state in both languages.
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "apps/AppsPages.h"
#include "apps/PluginFixture.h"
#include "apps/SystemPluginsModel.h"
#include "foundation/Defaults.h"
#include "platform/desktop/FileViewer.h"
#include "support/FakeAdminShell.h"
#include "support/FakeRunningApps.h"
#include "support/FakeSystemStatus.h"
#include "support/FakeTools.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void savePictures(QQuickWindow *window, const QString &name)
{
    SceneItems::savePicturesInBothLanguages(window, SceneItems::screensDir(QStringLiteral("plugins")), name);
}

// Scrolls the nearest list or scroll view around `item` until all of it is
// above `cover` (the bar along the page's bottom), as a user scrolls down to a
// row hidden below the bar.
void reveal(QQuickItem &item, const QQuickItem &cover)
{
    for (QQuickItem *p = item.parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable"))
            continue;
        const qreal bottom = item.mapToScene(QPointF(0, item.height())).y();
        const qreal limit = cover.mapToScene(QPointF(0, 0)).y();
        if (bottom > limit)
            p->setProperty("contentY", p->property("contentY").toReal() + bottom - limit + 8);
        SceneItems::settle();
        return;
    }
}

bool shows(QQuickItem *root, const QString &key)
{
    return SceneItems::findItem(root, key) != nullptr;
}

} // namespace

TEST(PluginsPageFlow, FlaggedListShowAllRemovalAndEmptyInTheMainWindow)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));

    FakeTools tools;
    tools.add("pkgutil", R"(
case "$2" in
  */Core*) echo 'pkgid: com.apple.pkg.Core' ;;
  *) exit 1 ;;
esac
)");
    FakeRunningApps running;
    FakeAdminShell::Scope shell;
    PluginFixture fx(home);
    fx.app("Synth Studio", "com.maker.synthstudio");
    const QString picker =
        fx.system("ColorPickers/Picker.colorpicker",
                  {{"CFBundleIdentifier", "com.gone.picker"}, {"CFBundleShortVersionString", "1.4"}}, 65536);
    const QString driver = fx.system("Extensions/Driver.kext", {{"CFBundleIdentifier", "com.gone.driver"}}, 8192);
    const QString synth = fx.user("Audio/Plug-Ins/Components/Synth.component",
                                  {{"CFBundleIdentifier", "com.maker.synth"}, {"CFBundleShortVersionString", "2.0"}});
    fx.sign(synth, true);
    const QString typing = fx.user("Input Methods/Typist.app", {{"CFBundleIdentifier", "com.gone.typist"}});
    fx.sign(typing, true);
    running.add("com.gone.typist", "Typist", typing);
    fx.sign(fx.system("Spotlight/Mail.mdimporter", {{"CFBundleIdentifier", "com.other.mail"}}), true, true);
    fx.system("QuickLook/CoreText.qlgenerator", {{"CFBundleIdentifier", "org.other.coretext"}});

    SystemPluginsModel &model = *AppsPages::shared().plugins();
    model.setShowAll(false);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    Navigation::shared().navigate(Page::plugins);
    SceneItems::settle();
    QQuickItem *root = window->contentItem();
    QQuickItem *page = SceneItems::named(root, QStringLiteral("page_plugins"));
    ASSERT_NE(page, nullptr);
    // The page starts a scan on its first visit; a model that another visit
    // loaded scans again for this fixture.
    model.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.plugins().size() == 4 && !model.loading(); }, 30000));
    SceneItems::settle();

    // Flagged only: the orphans (two pre-selectable, the driver not), the
    // running input method disabled; Apple's two are not listed.
    ASSERT_EQ(model.plugins().size(), 4);
    EXPECT_EQ(model.selected(), QSet<QString>({picker}));
    for (const char *section : {"pluginSection_inputMethod", "pluginSection_colorPicker", "pluginSection_kext"})
        EXPECT_TRUE(shows(root, section)) << section;
    EXPECT_FALSE(shows(root, QStringLiteral("pluginSection_audio")));
    EXPECT_TRUE(shows(root, QStringLiteral("3 plug-ins without an app")));
    EXPECT_TRUE(shows(root, QStringLiteral("In use")));
    EXPECT_TRUE(shows(root, QStringLiteral("Show all (4)")));
    EXPECT_TRUE(shows(root, QStringLiteral("1 selected")));
    EXPECT_TRUE(shows(root, QStringLiteral("Takes effect after restart; don't remove drivers you don't recognize")));
    QQuickItem *typistRow = SceneItems::named(root, QStringLiteral("pluginRow_Typist"));
    ASSERT_NE(typistRow, nullptr);
    EXPECT_FALSE(SceneItems::named(typistRow, QStringLiteral("pluginCheck"))->isEnabled());
    savePictures(window, QStringLiteral("orphans"));

    // Every plug-in: the owned audio plug-in with its owner.
    SceneItems::click(window, root, QStringLiteral("showAllSwitch"));
    EXPECT_TRUE(model.showAll());
    EXPECT_TRUE(shows(root, QStringLiteral("pluginSection_audio")));
    QQuickItem *synthRow = SceneItems::named(root, QStringLiteral("pluginRow_Synth"));
    ASSERT_NE(synthRow, nullptr);
    EXPECT_TRUE(SceneItems::named(synthRow, QStringLiteral("pluginDetail"))
                    ->property("text")
                    .toString()
                    .startsWith("From Synth Studio · This user · Installed "));
    savePictures(window, QStringLiteral("showall"));

    // Tick the driver and the running input method's disabled box stays out:
    // two to remove.
    QQuickItem *driverRow = SceneItems::named(root, QStringLiteral("pluginRow_Driver"));
    ASSERT_NE(driverRow, nullptr);
    // The bar over the list's end takes a click on its empty part, however
    // much of a row lies below it; the driver's row is scrolled into view.
    QQuickItem *bar = SceneItems::named(root, QStringLiteral("pluginsActionBar"));
    ASSERT_NE(bar, nullptr);
    QQuickItem *driverCheck = SceneItems::named(driverRow, QStringLiteral("pluginCheck"));
    QQuickItem *list = SceneItems::named(root, QStringLiteral("pluginsList"));
    ASSERT_TRUE(driverCheck && list);
    const auto sceneMiddle = [](const QQuickItem &item) {
        return item.mapToScene(QPointF(item.width(), item.height()) / 2);
    };
    // The driver's box half under the bar's empty top edge, then a click on
    // the bar there.
    const qreal edge = bar->mapToScene(QPointF(0, 5)).y();
    list->setProperty("contentY", list->property("contentY").toReal() + sceneMiddle(*driverCheck).y() - edge);
    SceneItems::settle();
    const QPointF onTheBar(sceneMiddle(*driverCheck).x(), edge);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onTheBar.toPoint());
    SceneItems::settle();
    EXPECT_EQ(model.selectedRemovableCount(), 1);
    reveal(*driverRow, *bar);
    SceneItems::click(window, *SceneItems::named(driverRow, QStringLiteral("pluginCheck")));
    EXPECT_EQ(model.selectedRemovableCount(), 2);
    EXPECT_TRUE(shows(root, QStringLiteral("2 selected")));

    // The confirmation says what the delete setting does.
    defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    const auto message = [&](const QString &start) {
        return SceneItems::find(
                   root, [&](const QQuickItem &item) { return item.property("text").toString().startsWith(start); })
               != nullptr;
    };
    SceneItems::click(window, root, QStringLiteral("Remove Selected"));
    EXPECT_TRUE(shows(root, QStringLiteral("Remove 2 plug-ins?")));
    EXPECT_TRUE(message(QStringLiteral("They are deleted permanently")));
    SceneItems::click(window, root, QStringLiteral("Cancel"));
    EXPECT_FALSE(shows(root, QStringLiteral("Remove 2 plug-ins?")));
    defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    SceneItems::click(window, root, QStringLiteral("Remove Selected"));
    // The title counts what will go: the hidden or running ones never do.
    EXPECT_TRUE(shows(root, QStringLiteral("Remove 2 plug-ins?")));
    EXPECT_TRUE(message(QStringLiteral("They go to the Trash and can be restored.")));
    // A change of language builds the page again without its dialog: open
    // it again in each language for its picture.
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        SceneItems::settle();
        const bool english = QLatin1String(lang) == QLatin1String("en");
        if (!shows(root, english ? QStringLiteral("Remove 2 plug-ins?") : QStringLiteral("删除所选的 2 个插件？")))
            SceneItems::click(window, root, english ? QStringLiteral("Remove Selected") : QStringLiteral("删除所选"));
        SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("plugins")),
                                QStringLiteral("dialog_") + QLatin1String(lang));
    }
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    SceneItems::settle();

    if (!shows(root, QStringLiteral("Remove 2 plug-ins?")))
        SceneItems::click(window, root, QStringLiteral("Remove Selected"));
    SceneItems::click(window, root, QStringLiteral("Remove"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.plugins().size() == 2 && !model.loading(); }, 30000));
    SceneItems::settle();
    EXPECT_FALSE(QFileInfo::exists(picker));
    EXPECT_FALSE(QFileInfo::exists(driver));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(".Trash/Picker.colorpicker")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(".Trash/Driver.kext")));
    ASSERT_TRUE(Messages::shared().toast());
    EXPECT_TRUE(Messages::shared().toast()->recordID.has_value());
    EXPECT_TRUE(model.selected().isEmpty());
    // The running input method is left: one orphan, in the singular.
    EXPECT_TRUE(shows(root, QStringLiteral("1 plug-in without an app")));
    EXPECT_TRUE(shows(root, QStringLiteral("pluginRow_Typist")));

    // Nothing left: the empty page.
    QDir(synth).removeRecursively();
    QDir(typing).removeRecursively();
    SceneItems::click(window, root, QStringLiteral("reloadButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.plugins().isEmpty() && !model.loading(); }, 30000));
    SceneItems::settle();
    EXPECT_TRUE(shows(root, QStringLiteral("No third-party plug-ins")));
    EXPECT_FALSE(shows(root, QStringLiteral("pluginsActionBar")));
    savePictures(window, QStringLiteral("empty"));

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// Plug-ins whose names hold what a URL reads as syntax: Show in Finder asks
// for that very bundle, not the name cut at '#' or with "%20" read as a space.
TEST(PluginsPageFlow, ShowInFinderNamesTheBundleWhateverItsName)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    Defaults::shared().setValue(QStringLiteral("permissionsOnboarded"), true);
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    FakeTools tools;
    FakeRunningApps running;
    PluginFixture fx(home);
    const QStringList plugins{
        fx.user("ColorPickers/Pick #1.colorpicker", {{"CFBundleIdentifier", "com.gone.pick"}}),
        fx.user("ColorPickers/Tone%20Two.colorpicker", {{"CFBundleIdentifier", "com.gone.tone"}}),
    };
    QStringList revealed;
    platform::setRevealHandler([&revealed](const QString &path) { revealed << path; });

    SystemPluginsModel &model = *AppsPages::shared().plugins();
    model.setShowAll(false);
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    Navigation::shared().navigate(Page::plugins);
    SceneItems::settle();
    model.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.plugins().size() == 2 && !model.loading(); }, 30000));
    SceneItems::settle();

    for (const char *name : {"Pick #1", "Tone%20Two"}) {
        QQuickItem *row =
            SceneItems::named(window->contentItem(), QStringLiteral("pluginRow_") + QString::fromUtf8(name));
        ASSERT_NE(row, nullptr) << name;
        QQuickItem *reveal = SceneItems::find(row, [](const QQuickItem &item) {
            return QString::fromLatin1(item.metaObject()->className()).startsWith(QLatin1String("RevealButton"));
        });
        ASSERT_NE(reveal, nullptr) << name;
        ASSERT_TRUE(QMetaObject::invokeMethod(reveal, "clicked"));
    }
    platform::setRevealHandler({});
    EXPECT_EQ(revealed, plugins) << revealed.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
