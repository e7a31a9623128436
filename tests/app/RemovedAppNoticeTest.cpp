/*
 * Follows a deleted bundle from the disk to the review page and back through a notification. The
 * shared AppWatcher posts through a Notifier to a private bus; the action invoked on that bus
 * returns through the notifier's targets to UninstallRequests, which moves the Navigation and
 * gives the uninstaller its target. The watcher outlives the test while the objects it reports to
 * are locals, so it is started after them, then stopped and detached before they go.
 */
#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "app/UninstallRequests.h"
#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "foundation/Defaults.h"
#include "foundation/Notifier.h"
#include "platform/desktop/NotificationCenter.h"
#include "security/AppWatcher.h"
#include "support/Await.h"
#include "support/FakeSystemStatus.h"
#include "support/PrivateNotificationBus.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

// An application deleted in the Finder's place, outside the program: the
// watcher notices it, finds what it left and posts the leftover notice; the
// notice's "Review & Clean" opens the leftover review without the bundle.
TEST(RemovedAppNoticeTest, ADeletedAppsNoticeOpensItsLeftoverReview)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    PrivateNotificationBus bus;
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    platform::NotificationCenter center(bus.address());
    Notifier notifier(center, true);
    Navigation navigation;
    AppsPages apps;
    UninstallRequests requests{navigation, *apps.uninstaller()};
    Notifier::Targets targets;
    // The target holds `requests` by reference, so the notifier must not call it once this test
    // has ended.
    targets.showRemovedAppLeftovers = [&requests](const QString &path) { requests.showRemovedAppLeftovers(path); };
    notifier.setTargets(targets);
    notifier.setUp();

    const QString bundle = home.systemPath(QStringLiteral("/Applications/Sketch.app"));
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
    plist.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>CFBundleIdentifier</key><string>com.example.sketch</string>"
                "<key>CFBundleExecutable</key><string>Sketch</string></dict></plist>\n");
    plist.close();
    // The cache folder carries the bundle identifier from the plist, which ties it to the
    // application once the bundle is gone.
    home.makeFile(QStringLiteral("Library/Caches/com.example.sketch/cache.db"), 8192);

    AppWatcher &watcher = AppWatcher::shared();
    ShellWiring::connectInstalledApps();
    watcher.setNotifier(&notifier);
    watcher.start();
    // The deletion must wait until the watcher is ready, since it can miss only an application it
    // has already seen.
    ASSERT_TRUE(awaitUntil([&] { return watcher.isReady(); }));
    QSignalSpy noticed(&watcher, &AppWatcher::leftoverNoticePosted);
    QSignalSpy posted(&notifier, &Notifier::posted);

    ASSERT_TRUE(QDir(bundle).removeRecursively());
    ASSERT_TRUE(awaitUntil([&] { return !posted.isEmpty(); }));
    // The notice and the target carry the plain system path, not the place inside the temporary
    // home where the bundle really lay.
    const QString path = QStringLiteral("/Applications/Sketch.app");
    ASSERT_EQ(noticed.size(), 1);
    EXPECT_EQ(noticed.first().first().toString(), path);
    const uint id = posted.first().first().toUInt();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(bus.callLog().contains(QStringLiteral("Sketch was deleted"))) << bus.callLog().toStdString();
    EXPECT_TRUE(bus.callLog().contains(QStringLiteral("CLEAN")));

    // Answers with the notice's own id, taken from the posted signal, as a click on its button
    // would.
    ASSERT_TRUE(bus.emitActionInvoked(id, QStringLiteral("CLEAN")));
    UninstallerModel *uninstaller = apps.uninstaller();
    ASSERT_TRUE(awaitUntil([&] { return uninstaller->target().has_value(); }));
    EXPECT_EQ(navigation.page(), Page::apps);
    EXPECT_EQ(uninstaller->target()->url, path);
    EXPECT_TRUE(uninstaller->appMissing());

    watcher.stop();
    // The notifier is a local of this test, so the shared watcher must drop its pointer before the
    // notifier is destroyed.
    watcher.setNotifier(nullptr);
    watcher.setLeftoverSearch({});
    watcher.removed.clear();
    ASSERT_TRUE(awaitQuiet());
    Defaults::shared().remove(QStringLiteral("language"));
}
