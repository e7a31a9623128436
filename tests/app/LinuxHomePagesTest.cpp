// The application pages on a Linux home in the main window: launch items from
// autostart entries and user units, the uninstaller's desktop applications
// and the package manager's note in a review, the package manager's install
// records, the privacy traces, chat files and browser extensions in the home's
// own places, and the pages whose service this host lacks (the App Store, Mac
// plug-ins with their signatures, local snapshots, iCloud Drive) saying so.
// Keeps pictures in both languages.
#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "apps/AppsPages.h"
#include "apps/ExtensionsModel.h"
#include "apps/LoginItemsModel.h"
#include "apps/PackagesModel.h"
#include "apps/SystemPluginsModel.h"
#include "apps/UninstallerModel.h"
#include "apps/UpdatesModel.h"
#include "cleaning/ChatModel.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/PrivacyModel.h"
#include "fixtures/LinuxHomeGenerator.h"
#include "foundation/Defaults.h"
#include "storage/DiskMapModel.h"
#include "storage/StoragePages.h"
#include "storage/SystemDataModel.h"
#include "support/FakeAdminShell.h"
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
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes a text file and creates its parent folders first; an existing file is replaced. The file
// closes when the function returns, so a model that scans afterwards reads the full text. A failed
// open ends only this function, not the calling test, because ASSERT_TRUE just returns.
void put(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Keeps the pictures of all tests here in one folder, so each name must be used once in the file.
void savePictures(QQuickWindow *window, const QString &name)
{
    SceneItems::savePicturesInBothLanguages(window, SceneItems::screensDir(QStringLiteral("linuxHome")), name);
}

} // namespace

TEST(LinuxHomePages, ApplicationPagesOfALinuxHome)
{
    // Declared first and so destroyed last: the fakes, the engine and the window are gone before
    // the home is.
    TempHome home{TempHome::LinuxLayout{}};
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeTools tools;
    tools.add("systemctl", "exit 0");
    FakeAdminShell::Scope admin;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    // Set before the window opens. The checks below look items up by their English text, so
    // another language would make them miss.
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    // This entry, the system-wide one and the user unit below make up the three launch items
    // waited for later. They cover the three places: the user's autostart folder, the system's and
    // the user's systemd units.
    put(home.filePath(".config/autostart/tray.desktop"), "[Desktop Entry]\nName=Tray\nExec=/usr/bin/tray\n");
    put(home.systemPath("/etc/xdg/autostart/updates.desktop"), "[Desktop Entry]\nName=Update Notifier\nExec=upd\n");
    put(home.filePath(".config/systemd/user/sync.service"), "[Service]\nExecStart=/usr/bin/true\n");
    put(home.systemPath("/usr/share/applications/gedit.desktop"),
        "[Desktop Entry]\nType=Application\nName=Gedit\nExec=gedit %U\n");
    // The package database in dpkg's own layout: one paragraph for each package, parted by an
    // empty line. Only Gedit is also a desktop application; bash is there for the install records.
    put(home.systemPath("/var/lib/dpkg/status"), "Package: gedit\nStatus: install ok installed\nVersion: 43.2-2\n\n"
                                                 "Package: bash\nStatus: install ok installed\nVersion: 5.2.15\n");
    // The file list names gedit.desktop, which is what links the application to its package.
    // Without it the review would have no reason to show the package manager's note.
    put(home.systemPath("/var/lib/dpkg/info/gedit.list"),
        "/.\n/usr/bin/gedit\n/usr/share/applications/gedit.desktop\n");
    put(home.systemPath("/var/lib/dpkg/info/bash.list"), "/.\n/bin/bash\n");
    // A program inside the home that no package list names, as the counterpart to the packaged
    // Gedit.
    home.makeFile(".local/bin/tool", 40000);
    put(home.filePath(".local/share/applications/tool.desktop"),
        "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + home.filePath(".local/bin/tool").toUtf8() + "\n");
    // Gedit's data lies in two folders, one under .config and one under .cache. The review below
    // counts these two folders as its items.
    home.makeFile(".config/gedit/accels", 3000);
    home.makeFile(".cache/gedit/state", 90000);

    // Created before the engine, so warnings given while the window loads are collected too.
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    // Fatal, because the next lines use the window without a further check.
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    QQuickItem *root = window->contentItem();

    // Launch items: switch the system's autostart entry off from its switch.
    LoginItemsModel &items = *AppsPages::shared().loginItems();
    Navigation::shared().navigate(Page::loginItems);
    // The page models are shared by the process and may still hold another test's results, so each
    // block asks for a new scan of this home.
    items.refresh();
    // The scan finishes through the event loop, which qWaitFor keeps running until the condition
    // holds or 30 seconds have passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return items.visibleCount() == 3; }, 30000));
    SceneItems::settle();
    SceneItems::click(window, root, "switch:Update Notifier");
    // Under the XDG autostart rules a file of the same name in the user's folder takes precedence
    // over the system's. The switch therefore writes updates.desktop into the home and needs no
    // administrator rights. Waiting for switching() to end as well keeps a half-finished state out
    // of the picture.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo::exists(home.filePath(".config/autostart/updates.desktop")) && !items.switching(); },
        20000));
    SceneItems::settle();
    savePictures(window, "launchItems");

    // The uninstaller: the desktop's applications; a packaged one's review
    // explains that the package manager removes it.
    UninstallerModel &uninstaller = *AppsPages::shared().uninstaller();
    // Brings the shared model back to its list, whatever phase an earlier test left it in.
    uninstaller.backToList(false);
    Navigation::shared().navigate(Page::uninstaller);
    uninstaller.loadApps(true);
    // Sizes are a condition of their own because a loaded list does not mean they are measured;
    // the picture should show them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !uninstaller.loadingApps() && uninstaller.sizesMeasured(); }, 30000));
    // Gedit and Tool. The autostart entries do not count as installed applications.
    ASSERT_EQ(uninstaller.appCount(), 2);
    SceneItems::settle();
    savePictures(window, "uninstallerList");
    // The first application is the packaged Gedit, so the list order matters here. The review is
    // asked for as an uninstall, yet comes back as a reset, as the checks below show.
    uninstaller.beginReview(uninstaller.apps().first(), false, UninstallerModel::Mode::uninstall);
    ASSERT_TRUE(QTest::qWaitFor([&] { return uninstaller.phase() == UninstallerModel::Phase::review; }, 30000));
    SceneItems::settle();
    EXPECT_NE(SceneItems::named(root, "packageManagerNote"), nullptr);
    EXPECT_EQ(uninstaller.itemCount(), 2); // its two folders in the home, no program
    EXPECT_TRUE(uninstaller.isReset());    // the application stays; its data can go
    // With the program left to the package manager there is no choice between modes, so the picker
    // must be absent.
    EXPECT_EQ(SceneItems::named(root, "modePicker"), nullptr);
    savePictures(window, "uninstallerReview");
    // Leaves the review, so that the shared model does not carry it into a later page or test.
    uninstaller.backToList(false);

    // Install records: the package manager's, explained, not a failure.
    PackagesModel &packages = *AppsPages::shared().packages();
    Navigation::shared().navigate(Page::packages);
    packages.load();
    // Both conditions are needed: loaded() can still be true from an earlier load while the new
    // one is running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return packages.loaded() && !packages.loading(); }, 30000));
    SceneItems::settle();
    EXPECT_NE(SceneItems::named(root, "packagesManaged"), nullptr);
    // The absent error item matters as much as the present note: a database owned by the package
    // manager must not look like one that could not be read.
    EXPECT_EQ(SceneItems::named(root, "packagesUnreadable"), nullptr);
    // The installed packages are looked for only after this click opens their list.
    SceneItems::click(window, root, "installedToggle");
    SceneItems::settle();
    // Each package once by its name, which is its id too.
    EXPECT_NE(SceneItems::findItem(root, "bash"), nullptr);
    EXPECT_EQ(SceneItems::findItem(root, "bash  ·  bash"), nullptr);
    savePictures(window, "packages");

    // No App Store, no Mac plug-ins: said plainly.
    Navigation::shared().navigate(Page::updates);
    SceneItems::settle();
    EXPECT_NE(SceneItems::findItem(root, "This system has no App Store"), nullptr);
    savePictures(window, "updates");
    Navigation::shared().navigate(Page::plugins);
    SystemPluginsModel &plugins = *AppsPages::shared().plugins();
    // The page scans on its first visit only; a model that another test's
    // visit loaded scans again for this home.
    plugins.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plugins.loaded() && !plugins.loading(); }, 30000));
    SceneItems::settle();
    EXPECT_NE(SceneItems::findItem(root, "This system has no Mac plug-ins"), nullptr);
    savePictures(window, "plugins");

    // Checked at the end for the whole visit: no page, and not the autostart switch either, ran
    // anything through the administrator shell.
    EXPECT_TRUE(admin->lines.isEmpty());
    // One check for all pages visited; the joined texts become the failure message.
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// The browsers' traces, the chat applications and the extensions of a
// generated Linux home, as the pages show them.
TEST(LinuxHomePages, TracesChatFilesAndExtensionsOfALinuxHome)
{
    TempHome home{TempHome::LinuxLayout{}};
    fixtures::LinuxHomeOptions options;
    options.files = 200;
    // The manifest tells what the generator wrote, so the chat check below can compare with it and
    // needs no fixed number.
    const fixtures::LinuxHomeManifest m = fixtures::generateLinuxHome(home.path(), options);
    FakeVolumes volumes;
    FakeMemoryStats memory;
    // Running applications come from this fake, so a browser or chat application open on the test
    // machine cannot change the results.
    FakeRunningApps running;
    FakeTools tools;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    QQuickItem *root = window->contentItem();

    // Privacy: the start view names this host's browsers, then their traces.
    PrivacyModel &privacy = *CleaningPages::shared().privacy();
    Navigation::shared().navigate(Page::privacy);
    SceneItems::settle();
    // The start view is there only until the first scan. The model is shared, so if another test
    // in this process has already scanned, the text check and its picture are skipped.
    if (!privacy.scannedOnce()) {
        EXPECT_NE(SceneItems::findItem(root, "Checks Chromium, Google Chrome, Microsoft Edge, Brave, Firefox and the "
                                             "desktop's recently used files"),
                  nullptr);
        savePictures(window, "privacyStart");
    }
    privacy.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return privacy.scannedOnce() && !privacy.scanning(); }, 30000));
    // Fatal, so that no picture is kept of an incomplete result.
    ASSERT_EQ(privacy.groups().size(), 3);
    SceneItems::settle();
    savePictures(window, "privacy");

    // Chat files: the host's chat applications; Slack's caches.
    ChatModel &chat = *CleaningPages::shared().chat();
    Navigation::shared().navigate(Page::chatFiles);
    chat.refreshPresentApps();
    // Waits for the number itself, because the applications found for another home may still be
    // listed at first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chat.presentApps().size() == 3; }, 30000));
    SceneItems::settle();
    // The hint belongs to the state without a chosen application. A choice left by another test
    // hides it, so it is looked for only when the id is empty.
    if (chat.appId().isEmpty())
        EXPECT_NE(
            SceneItems::findItem(root, "Chat apps' media often take tens of GB. Pick another app above if you like."),
            nullptr);
    savePictures(window, "chatStart");
    // Set before the application is chosen, so the results are already unfiltered by age. The
    // generated files are new, and a limit in months could hide them.
    chat.setOlderThanMonths(0);
    chat.selectId(QStringLiteral("slack"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chat.scanning() && !chat.files().isEmpty(); }, 30000));
    // Entry 1 of the manifest is Slack's, so this index has to follow if the generator's order
    // changes. Equal sizes mean that each generated file was listed.
    EXPECT_EQ(chat.files().size(), m.chatFiles.at(1).second.size());
    SceneItems::settle();
    savePictures(window, "chatResults");

    // Extensions: Chromium's and Firefox's, in their profiles.
    ExtensionsModel &extensions = *AppsPages::shared().extensions();
    Navigation::shared().navigate(Page::extensions);
    extensions.reload();
    // The count is part of the wait, so a list kept from another home does not end it early. The
    // two expected are Reader and Blocker, looked up by name below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !extensions.loading() && extensions.count() == 2; }, 30000));
    SceneItems::settle();
    EXPECT_NE(SceneItems::findItem(root, "Reader"), nullptr);
    EXPECT_NE(SceneItems::findItem(root, "Blocker"), nullptr);
    savePictures(window, "extensions");

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// An empty Linux home: no traces, no extensions, System Data without local
// snapshots and the space map without iCloud Drive, each said plainly.
TEST(LinuxHomePages, EmptyStatesOfServicesThisHostLacks)
{
    TempHome home{TempHome::LinuxLayout{}};
    // Two ordinary files and nothing from a browser: the storage pages have something to measure
    // while the privacy and extension pages stay empty.
    home.makeFile("Documents/notes.txt", 200000);
    home.makeFile(".cache/app/blob", 300000);
    FakeVolumes volumes;
    // Fixed figures in place of the real disk's, so the pictures do not vary by machine. The total
    // less the available space leaves 333,323,522,048 bytes in use.
    volumes.figures.ok = true;
    volumes.figures.total = 494384795648;
    volumes.figures.available = 161061273600;
    FakeMemoryStats memory;
    FakeRunningApps running;
    FakeTools tools; // no tmutil, no pluginkit
    FakeAdminShell::Scope admin;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    QQuickItem *root = window->contentItem();

    PrivacyModel &privacy = *CleaningPages::shared().privacy();
    Navigation::shared().navigate(Page::privacy);
    // Scans again even if the model has results, since traces from another test's home would hide
    // the empty state.
    privacy.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return privacy.scannedOnce() && !privacy.scanning(); }, 30000));
    SceneItems::settle();
    EXPECT_NE(SceneItems::findItem(root, "No traces found"), nullptr);
    // Full Disk Access is a macOS permission, so the hint about it must not appear here, even
    // though the scan found nothing.
    EXPECT_EQ(SceneItems::findItem(root, "Safari needs Full Disk Access to be checked"), nullptr);
    savePictures(window, "privacyEmpty");

    ExtensionsModel &extensions = *AppsPages::shared().extensions();
    Navigation::shared().navigate(Page::extensions);
    extensions.reload();
    // No count can be waited for, as the expected result is an empty list; the end of loading is
    // the only sign.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !extensions.loading(); }, 30000));
    SceneItems::settle();
    // The sentence names the browsers that were looked at, so it changes with the list of
    // supported browsers and their order.
    EXPECT_NE(SceneItems::findItem(root, "No extensions in Chromium, Google Chrome, Microsoft Edge, Brave, Firefox."),
              nullptr);
    savePictures(window, "extensionsEmpty");

    SystemDataModel &systemData = *StoragePages::shared().systemData();
    Navigation::shared().navigate(Page::systemData);
    SceneItems::settle();
    systemData.analyze();
    // As with the packages, a finished measurement and the end of the current run are separate
    // conditions.
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemData.measured() && !systemData.running(); }, 30000));
    SceneItems::settle();
    // The row for local snapshots has to be missing and the note has to take its place; either
    // check alone would accept a page that says nothing.
    EXPECT_EQ(SceneItems::named(root, "snapshotRow"), nullptr);
    EXPECT_NE(SceneItems::named(root, "systemDataHostNote"), nullptr);
    savePictures(window, "systemData");

    DiskMapModel &map = *StoragePages::shared().diskMap();
    // Opened at the temporary home before the page is shown, so the map covers the two small files
    // and not the machine's whole disk.
    map.openRoot(home.path());
    Navigation::shared().navigate(Page::diskMap);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map.loading(); }, 30000));
    SceneItems::settle();
    // The map has content here, so the missing iCloud Drive action is due to the host and not to
    // an empty page.
    EXPECT_EQ(SceneItems::findItem(root, "iCloud Drive: Keep in the Cloud"), nullptr);
    savePictures(window, "diskMap");

    // Measuring storage and looking for traces must get by without the administrator shell.
    EXPECT_TRUE(admin->lines.isEmpty());
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
