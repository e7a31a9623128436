// The updates page end to end in the main window: fixture bundles (one from
// the store, three with update feeds, one without), a loopback server for the
// store lookup and the feeds; press Check, see the list with its failure,
// check again when all is current, and with network features off. Keeps a
// picture of each state in both languages.
#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "apps/AppsPages.h"
#include "apps/InstalledApps.h"
#include "apps/UninstallerModel.h"
#include "apps/UpdateTestServer.h"
#include "apps/UpdatesModel.h"
#include "foundation/Defaults.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

namespace {

QString screensDir()
{
    const QString fromEnv = qEnvironmentVariable("VESK_SCREENS_DIR");
    return (fromEnv.isEmpty() ? QStringLiteral(VESK_SCREENS_DIR) : fromEnv) + QStringLiteral("/updates");
}

QQuickItem *findItem(QQuickItem *root, const QString &key)
{
    return SceneItems::find(root, [&](const QQuickItem &item) {
        return item.objectName() == key || item.property("text").toString() == key;
    });
}

void click(QQuickWindow *window, const QString &key)
{
    QQuickItem *item = findItem(window->contentItem(), key);
    ASSERT_NE(item, nullptr) << key.toStdString();
    SceneItems::click(window, *item);
}

void savePictures(QQuickWindow *window, const QString &name)
{
    SceneItems::savePicturesInBothLanguages(window, screensDir(), name);
}

AppInfo makeBundle(const TempHome &home, const QString &name, const QString &version, const QString &feed, bool store)
{
    const QString logical = QStringLiteral("/Applications/%1.app").arg(name);
    const QString real = home.systemPath(logical);
    QDir().mkpath(real + "/Contents");
    QString xml = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";
    xml += QStringLiteral("<key>CFBundleIdentifier</key><string>com.example.%1</string>").arg(name);
    xml += QStringLiteral("<key>CFBundleShortVersionString</key><string>%1</string>").arg(version);
    if (!feed.isEmpty())
        xml += QStringLiteral("<key>SUFeedURL</key><string>%1</string>").arg(feed);
    xml += "</dict></plist>";
    QFile file(real + "/Contents/Info.plist");
    file.open(QIODevice::WriteOnly);
    file.write(xml.toUtf8());
    if (store)
        QDir().mkpath(real + "/Contents/_MASReceipt");
    AppInfo app;
    app.url = logical;
    app.name = name;
    app.bundleID = "com.example." + name;
    app.version = version;
    return app;
}

QByteArray feedWith(const QString &version)
{
    return QStringLiteral("<rss><channel><item><enclosure sparkle:shortVersionString=\"%1\"/></item></channel></rss>")
        .arg(version)
        .toUtf8();
}

// The checks read the uninstaller's list, which keeps whatever it listed
// last (in one test program, an earlier test's applications): it lists `apps`
// anew (within 30 s), and the installed ones again once the returned guard
// goes.
auto listApps(const QList<AppInfo> &apps)
{
    UninstallerModel &uninstaller = *AppsPages::shared().uninstaller();
    uninstaller.setScanApps([apps] { return apps; });
    uninstaller.loadApps(true);
    QTest::qWaitFor([&] { return !uninstaller.loadingApps(); }, 30000);
    return qScopeGuard([&uninstaller] { uninstaller.setScanApps([] { return InstalledApps::installedApps(false); }); });
}

} // namespace

TEST(UpdatesPageFlow, CheckListRetryAndNetworkOffInTheMainWindow)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    bool current = false; // every source answers the installed version
    UpdateTestServer server([&](const QString &path, const QUrlQuery &) {
        if (path == "/lookup") {
            const QJsonObject result{{"version", current ? "5.2" : "5.3"}, {"trackId", 4242}};
            return UpdateTestServer::Reply{200, QJsonDocument(QJsonObject{{"results", QJsonArray{result}}}).toJson()};
        }
        if (path == "/broken.xml" && !current)
            return UpdateTestServer::Reply{500, {}};
        if (path == "/broken.xml")
            return UpdateTestServer::Reply{200, feedWith("0.9")};
        if (path == "/sketch.xml")
            return UpdateTestServer::Reply{200, feedWith(current ? "2.4.1" : "2.5")};
        return UpdateTestServer::Reply{200, feedWith("1.0")};
    });
    ScopedEnv lookup("VESK_TEST_STORE_LOOKUP", server.address());
    const QList<AppInfo> apps = {
        makeBundle(home, "Keynote Pro", "5.2", "", true),
        makeBundle(home, "Sketchbook", "2.4.1", server.address() + "/sketch.xml", false),
        makeBundle(home, "Brokenfeed", "0.9", server.address() + "/broken.xml", false),
        makeBundle(home, "Current", "1.0", server.address() + "/current.xml", false),
        makeBundle(home, "Plain", "3.0", "", false),
    };
    const auto realApps = listApps(apps);
    ASSERT_FALSE(AppsPages::shared().uninstaller()->loadingApps());
    UpdatesModel &model = *AppsPages::shared().updates();

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    Navigation::shared().navigate(Page::updates);
    SceneItems::settle();
    ASSERT_NE(findItem(window->contentItem(), QStringLiteral("page_updates")), nullptr);

    if (!model.hasReport())
        savePictures(window, QStringLiteral("start"));

    // Checking: the checks wait until the picture is taken.
    QMutex mutex;
    QWaitCondition go;
    bool open = false;
    QThreadPool held;
    held.setMaxThreadCount(2 * UpdatesModel::maxInFlight);
    // A failed assertion leaves before the checks are let go: they are let
    // go then, or the pool's end would wait for them for ever.
    const auto letGo = qScopeGuard([&] {
        QMutexLocker lock(&mutex);
        open = true;
        go.wakeAll();
    });
    model.setChecker([&](const AppInfo &app) {
        return QtConcurrent::run(&held,
                                 [&, app] {
                                     {
                                         QMutexLocker lock(&mutex);
                                         while (!open)
                                             go.wait(&mutex);
                                     }
                                     return UpdateChecker::checkFromDisk(app);
                                 })
            .unwrap();
    });
    model.checkAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.total() == 5; }, 30000));
    savePictures(window, QStringLiteral("checking"));
    {
        QMutexLocker lock(&mutex);
        open = true;
        go.wakeAll();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.checking(); }, 30000));
    model.setChecker(&UpdateChecker::check);

    // The list: a store and a feed update, one failure, one without a feed.
    ASSERT_TRUE(model.hasReport());
    EXPECT_EQ(model.updateRows().size(), 2);
    EXPECT_EQ(model.report()->upToDate, 1);
    EXPECT_EQ(model.report()->failed.size(), 1);
    EXPECT_EQ(model.report()->unsupported.size(), 1);
    EXPECT_NE(findItem(window->contentItem(), QStringLiteral("retryFailedButton")), nullptr);
    savePictures(window, QStringLiteral("list"));

    // Everything answers the installed version now.
    current = true;
    click(window, QStringLiteral("Check Again"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.hasReport() && !model.checking(); }, 30000));
    EXPECT_TRUE(model.updates().isEmpty());
    savePictures(window, QStringLiteral("uptodate"));

    // Network features off: nothing is asked.
    const qsizetype asked = server.paths().size();
    defaults.setValue(QStringLiteral("networkFeatures"), false);
    click(window, QStringLiteral("Check Again"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.checking(); }, 30000));
    EXPECT_TRUE(model.report()->networkDisabled);
    EXPECT_EQ(server.paths().size(), asked);
    savePictures(window, QStringLiteral("networkoff"));
    defaults.remove(QStringLiteral("networkFeatures"));

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// The versions on an update's row are the application's and the feed's own
// texts: a feed that names a version of hundreds of characters has it cut at
// its end on the row's one line, clear of the badge and the button, and the
// installed version beside it whole.
TEST(UpdatesPageFlow, AVeryLongVersionStaysOnItsRow)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    const QString longVersion = QStringLiteral("9.0 (") + QStringLiteral("1234567890").repeated(40) + u')';
    UpdateTestServer server([&](const QString &, const QUrlQuery &) {
        return UpdateTestServer::Reply{200, feedWith(longVersion)};
    });
    const QList<AppInfo> apps = {makeBundle(home, "Longfeed", "1.0", server.address() + "/long.xml", false)};
    const auto realApps = listApps(apps);
    ASSERT_FALSE(AppsPages::shared().uninstaller()->loadingApps());
    UpdatesModel &model = *AppsPages::shared().updates();

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    Navigation::shared().navigate(Page::updates);
    SceneItems::settle();
    model.checkAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.hasReport() && !model.checking(); }, 30000));
    ASSERT_EQ(model.updates().size(), 1);
    SceneItems::settle();

    QQuickItem *root = window->contentItem();
    QQuickItem *latest = findItem(root, longVersion);
    QQuickItem *installed = findItem(root, QStringLiteral("1.0"));
    QQuickItem *badge = findItem(root, QStringLiteral("Developer"));
    QQuickItem *button = findItem(root, QStringLiteral("updateButton"));
    ASSERT_NE(latest, nullptr);
    ASSERT_NE(installed, nullptr);
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(button, nullptr);
    const auto sceneRect = [](const QQuickItem *item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    EXPECT_DOUBLE_EQ(installed->width(), installed->implicitWidth());
    EXPECT_EQ(latest->property("lineCount").toInt(), 1);
    EXPECT_TRUE(latest->property("truncated").toBool());
    EXPECT_LE(sceneRect(latest).right(), sceneRect(badge).left());
    EXPECT_LE(sceneRect(badge).right(), sceneRect(button).left());
    savePictures(window, QStringLiteral("longVersion"));

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
