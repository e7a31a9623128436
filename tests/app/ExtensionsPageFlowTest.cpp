// The browser extensions page end to end in the main window on a fixture
// home: Chrome (two profiles), Firefox and Safari (a fake pluginkit); tick and
// remove two Chrome extensions through the batch confirmation, the single
// confirmation, Chrome running, and the empty state. Keeps a picture of each
// state in both languages.
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "apps/AppsPages.h"
#include "apps/ExtensionsModel.h"
#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/FakeSystemStatus.h"
#include "support/FakeTools.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Both tests save into this one folder, so a picture name used twice in this file could replace an
// earlier picture.
const QString kFolder = "extensions";

// reopen is for states that a change of language destroys, such as an open confirmation: it brings
// the dialog back in the rebuilt page. States drawn from the model alone leave it empty.
void savePictures(QQuickWindow *window, const QString &name, const std::function<void()> &reopen = {})
{
    SceneItems::savePicturesInBothLanguages(window, SceneItems::screensDir(kFolder), name, reopen);
}

// Returns void because ASSERT_TRUE needs that. A failed open ends only this helper; the calling
// test goes on without the file.
void writeJson(const QString &path, const QJsonObject &object)
{
    // Fields 0 to -2 are all that comes before the last slash: ".../aaaa/4.2.0_0/manifest.json"
    // gives ".../aaaa/4.2.0_0". QFile doesn't create missing folders, so this has to come before
    // the open.
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(object).toJson());
}

} // namespace

// One run walks through the states in order, and each step starts from what the step before left:
// seven rows at first, five after the batch, none at the end. Moving a step changes the counts and
// ticks the later ones rely on.
TEST(ExtensionsPageFlow, RemoveTwoChromeExtensionsAndTheRunningBrowser)
{
    // The home and the fakes are declared before the engine, so they are destroyed after it and
    // the page doesn't outlive what it reads.
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeRunningApps running;
    FakeTools tools;
    // Answers only when the third argument asks for Safari web extensions; another query exits
    // with no output, so this one entry isn't listed again under another kind. The string is raw:
    // \n and \t reach the shell as written, and printf turns them into line breaks and tabs.
    tools.add("pluginkit", R"([ "$3" = com.apple.Safari.web-extension ] || exit 0
printf '+    com.example.blocker(1.4)\n\tPath = /Applications/Blocker.app/Contents/PlugIns/Blocker.appex\n\tDisplay Name = AdBlock Lite\n\tVersion = 1.4\n')");
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    // The texts compared below are the English ones.
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    // Ends in a slash because the paths below are joined by plain concatenation.
    const QString chrome = home.filePath("Library/Application Support/Google/Chrome/");
    const struct
    {
        const char *profile;
        const char *id;
        const char *name;
        const char *version;
    } chromium[] = {
        {"Default", "aaaa", "Password Keeper", "4.2.0"},
        {"Default", "bbbb", "Dark Reader", "4.9.86"},
        {"Default", "cccc", "Grammar Helper", "14.1"},
        {"Profile 1", "dddd", "Tab Suspender", "7.0.1"},
    };
    // The first entry becomes Default/Extensions/aaaa/4.2.0_0/manifest.json. The folder of a
    // version ends in "_0", while the manifest inside holds the bare version.
    for (const auto &c : chromium)
        writeJson(chrome + c.profile + "/Extensions/" + c.id + '/' + c.version + "_0/manifest.json",
                  {{"name", c.name}, {"version", c.version}});
    const QString profile = home.filePath("Library/Application Support/Firefox/Profiles/x1.default-release");
    // Lies at the very path that extensions.json gives below, so this add-on has a file to reveal.
    home.makeFile("Library/Application Support/Firefox/Profiles/x1.default-release/extensions/ublock@x.xpi", 100);
    writeJson(profile + "/extensions.json",
              {{"addons", QJsonArray{QJsonObject{{"location", "app-profile"},
                                                 {"path", profile + "/extensions/ublock@x.xpi"},
                                                 {"defaultLocale", QJsonObject{{"name", "uBlock Origin"}}},
                                                 {"version", "1.58.0"}},
                                     // Listed by Firefox without a file: nothing to remove or show.
                                     QJsonObject{{"location", "app-profile"},
                                                 {"defaultLocale", QJsonObject{{"name", "Built Elsewhere"}}},
                                                 {"version", "2.0"}}}}});

    // This is the shared model, not one made for the test, so it can still hold rows from a test
    // run earlier in the same process.
    ExtensionsModel &model = *AppsPages::shared().extensions();
    // Declared before the engine, so it is there while the window loads and still there when the
    // engine is torn down.
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    QQuickItem *root = window->contentItem();

    Navigation::shared().navigate(Page::extensions);
    // An empty model is expected to load through the visit itself. One with rows has to be read
    // again, or its old rows could be checked instead of those of this home.
    if (model.count() > 0)
        awaitFinished(model.reload()); // a list from an earlier visit
    // Seven is four from Chrome, two from Firefox and one from Safari. The add-on without a file
    // is counted too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.count() == 7; }, 30000));
    SceneItems::settle();
    ASSERT_NE(SceneItems::named(root, "page_extensions"), nullptr);
    EXPECT_NE(SceneItems::findItem(root, "reveal:uBlock Origin"), nullptr);
    // The add-on without a file keeps its row but gets no Reveal button.
    EXPECT_NE(SceneItems::findItem(root, "Built Elsewhere"), nullptr);
    EXPECT_EQ(SceneItems::findItem(root, "reveal:Built Elsewhere"), nullptr);
    savePictures(window, "list");

    // The single confirmation names the browser with its profile; cancelled.
    SceneItems::click(window, root, "remove:Tab Suspender");
    // Looks the page up afresh at each call, because a pointer kept across a change of language
    // would dangle. findChild also finds a hidden dialog, so callers check "visible" as well as
    // null.
    const auto dialog = [root](const char *name) {
        QQuickItem *page = SceneItems::named(root, "page_extensions");
        return page ? page->findChild<QObject *>(QLatin1String(name)) : nullptr;
    };
    QObject *single = dialog("extensionRemoveConfirm");
    ASSERT_NE(single, nullptr);
    ASSERT_TRUE(single->property("visible").toBool());
    EXPECT_EQ(single->property("message").toString(),
              QStringLiteral("It will be removed from Google Chrome · Profile 1. If browser sync is on, also remove it "
                             "inside the browser."));
    savePictures(window, "removeOneConfirm", [&] { SceneItems::click(window, root, "remove:Tab Suspender"); });
    single = dialog("extensionRemoveConfirm"); // a change of language builds the page anew
    ASSERT_NE(single, nullptr);
    // Called by name, so a wrong name would fail only at run time; the check of "visible" below
    // would show it.
    QMetaObject::invokeMethod(single, "cancel");
    SceneItems::settle();
    EXPECT_FALSE(single->property("visible").toBool());

    // One ticked: the batch question speaks of one extension; cancelled.
    SceneItems::click(window, root, "check:Password Keeper");
    SceneItems::click(window, root, "Remove Selected");
    QObject *batch = dialog("extensionsBatchConfirm");
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(batch->property("visible").toBool());
    EXPECT_EQ(batch->property("title").toString(), QStringLiteral("Remove 1 extension?"));
    // Unlike the single question, this one names no browser.
    EXPECT_EQ(batch->property("message").toString(),
              QStringLiteral("If browser sync is on, also remove it inside the browser."));
    QMetaObject::invokeMethod(batch, "cancel");
    SceneItems::settle();

    // Tick two of Chrome's and remove them in one batch.
    SceneItems::click(window, root, "check:Dark Reader");
    // The tick on Password Keeper outlived the cancelled question, so one more click makes two.
    EXPECT_EQ(model.selectedNowCount(), 2);
    EXPECT_NE(SceneItems::findItem(root, "2 selected"), nullptr);
    SceneItems::click(window, root, "Remove Selected");
    batch = dialog("extensionsBatchConfirm");
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(batch->property("visible").toBool());
    EXPECT_EQ(batch->property("title").toString(), QStringLiteral("Remove 2 extensions?"));
    // Reaches the bar by its object name and calls its action, so it doesn't depend on the
    // button's label in the current language.
    savePictures(window, "removeBatchConfirm", [&] {
        QMetaObject::invokeMethod(SceneItems::named(root, "extensionsActionBar"), "action");
        SceneItems::settle();
    });
    // A change of language builds the page anew: ask again, then confirm.
    SceneItems::click(window, root, "Remove Selected");
    batch = dialog("extensionsBatchConfirm");
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(batch->property("visible").toBool());
    QMetaObject::invokeMethod(batch, "confirm");
    // Seven rows less the two removed leave five. Waiting for the loading to end as well keeps the
    // checks below off a list still being read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.count() == 5 && !model.loading(); }, 30000));
    // The whole folder of the id must go, not just the version inside it, and the neighbour in the
    // same profile must stay.
    EXPECT_FALSE(QFileInfo::exists(chrome + "Default/Extensions/aaaa"));
    EXPECT_FALSE(QFileInfo::exists(chrome + "Default/Extensions/bbbb"));
    EXPECT_TRUE(QFileInfo::exists(chrome + "Default/Extensions/cccc"));
    // Ids of removed rows must not stay selected, or they could count in the next batch.
    EXPECT_TRUE(model.selected().isEmpty());
    ASSERT_TRUE(Messages::shared().toast().has_value());
    SceneItems::settle();
    savePictures(window, "afterRemove");

    // Chrome and Firefox running: their boxes and buttons wait.
    running.add("com.google.Chrome", "Google Chrome");
    running.add("org.mozilla.firefox", "Firefox");
    // The reload must come after the publishing, or it could still read both browsers as closed.
    ASSERT_TRUE(running.waitUntilPublished());
    awaitFinished(model.reload());
    SceneItems::settle();
    EXPECT_NE(SceneItems::findItem(root, "browserRunningWarning"), nullptr);
    EXPECT_NE(SceneItems::findItem(root, "Quit the browser to remove"), nullptr);
    QQuickItem *remove = SceneItems::findItem(root, "remove:Grammar Helper");
    ASSERT_NE(remove, nullptr);
    // The button stays in its row but is disabled. isEnabled is the effective state, so a disabled
    // parent makes it false too.
    EXPECT_FALSE(remove->isEnabled());
    savePictures(window, "chromeRunning");
    running.clear();
    ASSERT_TRUE(running.waitUntilPublished());

    // Nothing left anywhere: the empty state.
    QDir(chrome).removeRecursively();
    QDir(home.filePath("Library/Application Support/Firefox")).removeRecursively();
    QFile::remove(tools.path() + "/pluginkit");
    awaitFinished(model.reload());
    SceneItems::settle();
    EXPECT_NE(SceneItems::named(root, "extensionsEmpty"), nullptr);
    savePictures(window, "empty");

    // Checked last, so that warnings from all the states above count, the rebuilt pages included.
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// A manifest's name and version are the extension's own texts: a version of
// hundreds of characters stays inside its row, cut at its end, beside the
// whole of a short name and clear of the Reveal and Remove buttons; a name
// or a version holding line breaks reads on the row's one line.
TEST(ExtensionsPageFlow, OddManifestTextsStayOnTheirRow)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeRunningApps running;
    FakeTools tools; // no pluginkit: no Safari extensions
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    const QString chrome = home.filePath("Library/Application Support/Google/Chrome/Default/Extensions/");
    // Six characters sixty times: 360 in all, far more than a row can show.
    const QString longVersion = QStringLiteral("1.2.3-").repeated(60);
    // The folder says "1_0" and the manifest 360 characters, so finding the long text below shows
    // that the row takes its version from the manifest.
    writeJson(chrome + "long/1_0/manifest.json", {{"name", "Long Version"}, {"version", longVersion}});
    // Each line break or tab is expected to become one space: "Two\nLines\tTabbed" reads "Two
    // Lines Tabbed" and "1\n2" reads "1 2".
    writeJson(chrome + "lines/1_0/manifest.json", {{"name", "Two\nLines\tTabbed"}, {"version", "1\n2"}});

    ExtensionsModel &model = *AppsPages::shared().extensions();
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    QQuickItem *root = window->contentItem();
    Navigation::shared().navigate(Page::extensions);
    if (model.count() > 0)
        awaitFinished(model.reload()); // a list from an earlier visit
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.count() == 2; }, 30000));
    SceneItems::settle();

    // The items can have different parents, so their own x values can't be compared; scene
    // coordinates can.
    const auto sceneRect = [](const QQuickItem *item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    QQuickItem *name = SceneItems::findItem(root, "Long Version");
    // An elided text keeps its whole string in its property, so the item is still found by all 360
    // characters.
    QQuickItem *version = SceneItems::findItem(root, longVersion);
    QQuickItem *remove = SceneItems::findItem(root, "remove:Long Version");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(version, nullptr);
    ASSERT_NE(remove, nullptr);
    // A width equal to the implicit width means that the long version didn't squeeze the short
    // name.
    EXPECT_DOUBLE_EQ(name->width(), name->implicitWidth());
    EXPECT_LE(sceneRect(name).right(), sceneRect(version).left());
    // Remove's row also holds the Reveal button, left of it.
    EXPECT_LE(sceneRect(version).right(), sceneRect(remove->parentItem()).left());
    // One line and truncated together mean that the text was cut; a wrapped text would have more
    // lines.
    EXPECT_EQ(version->property("lineCount").toInt(), 1);
    EXPECT_TRUE(version->property("truncated").toBool());

    EXPECT_NE(SceneItems::findItem(root, "Two Lines Tabbed"), nullptr);
    QQuickItem *shortVersion = SceneItems::findItem(root, "1 2");
    ASSERT_NE(shortVersion, nullptr);
    EXPECT_EQ(shortVersion->property("lineCount").toInt(), 1);
    savePictures(window, "oddManifests");

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
