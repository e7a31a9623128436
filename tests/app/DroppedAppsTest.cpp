/*
 * Hands dropped paths and removed-application paths to UninstallRequests and reads the outcome in
 * two places: the page Navigation ends on, and the target, phase and error of the
 * UninstallerModel. Each test gets its own Navigation and AppsPages, joined by one
 * UninstallRequests, so a request runs through the same objects the test inspects. Defaults and
 * AppWatcher are shared by the whole process, so what a test stores there has to be taken out
 * again afterwards.
 */
#include "app/Navigation.h"
#include "app/UninstallRequests.h"
#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "foundation/Defaults.h"
#include "security/AppWatcher.h"
#include "support/FakeSystemStatus.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class DroppedAppsTest : public ::testing::Test
{
protected:
    // The refusal texts are compared word for word in English, so the language is pinned before
    // any request.
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        // Gives the model a fixed identity, so that a planted bundle carrying the same identifier
        // counts as the application itself.
        apps.uninstaller()->setOwnBundleIdentifier(
            [] { return std::optional<QString>(QStringLiteral("com.vesk.app")); });
    }
    void TearDown() override
    {
        Defaults::shared().remove(QStringLiteral("language"));
        // A remembered removal would otherwise outlive its test, and a later one would no longer
        // find the path unknown.
        AppWatcher::shared().removed.clear();
    }

    // A minimal application bundle in the temporary home.
    QString makeBundle(const QString &relative, const QString &bundleID)
    {
        const QString path = home.makeDir(relative);
        // Creates Contents on the way; QFile makes no directories, so opening the plist would fail
        // without this.
        QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
        QFile plist(path + QStringLiteral("/Contents/Info.plist"));
        // EXPECT, since a fatal ASSERT returns no value and cannot be used in a function that
        // returns a QString.
        EXPECT_TRUE(plist.open(QIODevice::WriteOnly));
        plist.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<plist version=\"1.0\"><dict>"
                                   "<key>CFBundleIdentifier</key><string>%1</string>"
                                   "<key>CFBundleExecutable</key><string>run</string>"
                                   "</dict></plist>\n")
                        .arg(bundleID)
                        .toUtf8());
        // The plist is flushed and closed as the QFile leaves scope, so the caller gets a bundle
        // that can be read at once.
        return path;
    }

    // Declared first and so destroyed last: the planted files outlast the models that read them.
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Navigation navigation;
    AppsPages apps;
    // Built from navigation and the uninstaller of apps, so it must stay declared after both.
    UninstallRequests requests{navigation, *apps.uninstaller()};
};

} // namespace

TEST_F(DroppedAppsTest, TheFirstApplicationOpensInTheUninstaller)
{
    const QString doc = home.makeFile(QStringLiteral("Documents/notes.txt"));
    const QString capital = makeBundle(QStringLiteral("Applications/Shout.APP"), QStringLiteral("org.example.shout"));
    requests.openDroppedApps(QStringList{doc, capital});
    EXPECT_EQ(navigation.page(), Page::dashboard) << "the extension test is exact";

    const QString editor = makeBundle(QStringLiteral("Applications/Editor.app"), QStringLiteral("org.example.editor"));
    const QString other = makeBundle(QStringLiteral("Applications/Other.app"), QStringLiteral("org.example.other"));
    // The document comes first and is passed over, Editor.app is taken, and Other.app after it is
    // ignored.
    requests.openDroppedApps(
        QList<QUrl>{QUrl::fromLocalFile(doc), QUrl::fromLocalFile(editor), QUrl::fromLocalFile(other)});
    EXPECT_EQ(navigation.page(), Page::apps);
    EXPECT_EQ(navigation.visibleAppsPage(), Page::uninstaller);
    UninstallerModel *uninstaller = apps.uninstaller();
    // Read straight after the call, without a wait: the scan is already marked as running when the
    // request returns.
    EXPECT_EQ(uninstaller->phase(), UninstallerModel::Phase::scanning);
    ASSERT_TRUE(uninstaller->target());
    EXPECT_EQ(uninstaller->target()->bundleID, QStringLiteral("org.example.editor"));
    EXPECT_FALSE(uninstaller->appMissing());
    EXPECT_FALSE(uninstaller->error());
}

TEST_F(DroppedAppsTest, RefusalsAreExplainedInTheErrorLine)
{
    // The bundles are planted while this array is built, before the first request. The last row's
    // error is needed again after the loop, so a new row belongs before it.
    const struct
    {
        QString path;
        QString error;
    } cases[] = {
        {makeBundle(QStringLiteral("Applications/Notes.app"), QStringLiteral("com.apple.Notes")),
         QStringLiteral("“Notes” is a built-in macOS app and is protected.")},
        {makeBundle(QStringLiteral("Applications/Vesk.app"), QStringLiteral("com.vesk.app")),
         QStringLiteral("Pemmo can't uninstall itself 🙂")},
        {home.makeFile(QStringLiteral("Downloads/Broken.app"), 10),
         QStringLiteral("Couldn't read “Broken.app”. Please drop a .app application.")},
    };
    for (const auto &c : cases) {
        requests.openDroppedApps(QStringList{c.path});
        EXPECT_EQ(apps.uninstaller()->error(), c.error);
        EXPECT_EQ(apps.uninstaller()->phase(), UninstallerModel::Phase::idle);
        EXPECT_EQ(navigation.visibleAppsPage(), Page::uninstaller);
    }

    // While another application is being removed, only the page switches.
    navigation.navigate(Page::dashboard);
    // Sets the phase by hand, with no removal running. Late.app is a readable bundle with an
    // ordinary identifier, so only the phase can hold it back.
    apps.uninstaller()->setPhase(UninstallerModel::Phase::removing);
    requests.openDroppedApps(
        QStringList{makeBundle(QStringLiteral("Applications/Late.app"), QStringLiteral("org.late"))});
    EXPECT_EQ(navigation.page(), Page::apps);
    EXPECT_EQ(apps.uninstaller()->phase(), UninstallerModel::Phase::removing);
    // Still the text left by Broken.app: the request touched neither the phase nor the error.
    EXPECT_EQ(apps.uninstaller()->error(), cases[2].error);
}

TEST_F(DroppedAppsTest, LeftoversOfARemovedApplicationAreReviewedWithoutItsBundle)
{
    requests.showRemovedAppLeftovers(QStringLiteral("/Applications/Gone.app"));
    EXPECT_EQ(navigation.page(), Page::dashboard) << "a path the watcher does not remember";

    // The key is the full path that the request looks up. No bundle is planted there, so
    // identifier and name can come only from this entry.
    AppWatcher::shared().removed.insert(
        QStringLiteral("/Applications/Gone.app"),
        {QStringLiteral("org.example.gone"), QStringLiteral("Gone"), QStringLiteral("gone"), std::nullopt});
    requests.showRemovedAppLeftovers(QStringLiteral("/Applications/Gone.app"));
    EXPECT_EQ(navigation.page(), Page::apps);
    UninstallerModel *uninstaller = apps.uninstaller();
    ASSERT_TRUE(uninstaller->target());
    EXPECT_EQ(uninstaller->target()->name, QStringLiteral("Gone"));
    EXPECT_EQ(uninstaller->target()->url, QStringLiteral("/Applications/Gone.app"));
    // Tells this route from a dropped bundle, for which the same flag is false.
    EXPECT_TRUE(uninstaller->appMissing());
    EXPECT_EQ(uninstaller->phase(), UninstallerModel::Phase::scanning);
}

// On a Linux home an application is its desktop entry: one dropped on the
// window or the mascot opens in the uninstaller as one picked from its list.
TEST(LinuxDroppedAppsTest, ADesktopEntryOpensInTheUninstaller)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    TempHome home{TempHome::LinuxLayout{}};
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Navigation navigation;
    AppsPages apps;
    UninstallRequests requests{navigation, *apps.uninstaller()};
    const QString doc = home.makeFile(QStringLiteral("Documents/notes.txt"));
    const QString entry = home.makeFile(QStringLiteral(".local/share/applications/tool.desktop"));
    QFile file(entry);
    // Opening for writing only empties the file makeFile left, so the entry holds just the text
    // below.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n");
    // Closed before the request, as the text could otherwise still sit in the buffer when the
    // entry is read.
    file.close();

    requests.openDroppedApps(QList<QUrl>{QUrl::fromLocalFile(doc), QUrl::fromLocalFile(entry)});
    EXPECT_EQ(navigation.page(), Page::apps);
    EXPECT_EQ(navigation.visibleAppsPage(), Page::uninstaller);
    UninstallerModel *uninstaller = apps.uninstaller();
    EXPECT_FALSE(uninstaller->error());
    ASSERT_TRUE(uninstaller->target());
    EXPECT_EQ(uninstaller->target()->name, QStringLiteral("Tool"));
    // The target's location is the desktop entry itself, not the program its Exec line names.
    EXPECT_EQ(uninstaller->target()->url, entry);
    uninstaller->backToList(false);
    Defaults::shared().remove(QStringLiteral("language"));
}
