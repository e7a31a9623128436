// The space map page: its states drawn from a model of the test's own (a
// scan held open, a drilled folder with an unread part, the smaller items,
// the delete confirmation in both modes, an empty and a vanished folder),
// and the page end to end in the main window on a planted home: drill in,
// back by a crumb, delete a folder to the Trash, the toast, and the rescan
// without it. Keeps a picture of each state in both languages.
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/StorageWalk.h"
#include "platform/desktop/FileViewer.h"
#include "storage/DiskMapModel.h"
#include "storage/DiskMapScanner.h"
#include "storage/StoragePages.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

namespace {

using SceneItems::click;
using SceneItems::findItem;

QString screensDir()
{
    return SceneItems::screensDir(QStringLiteral("diskmap"));
}

void savePicture(QQuickWindow *window, const QString &name)
{
    SceneItems::savePicture(window, screensDir(), name);
}

// Waits on the measure for up to a minute, so that a busy machine does not
// fail the test.
bool settled(DiskMapModel &model)
{
    return QTest::qWaitFor([&] { return !model.loading(); }, 60000);
}

// A home with a little of everything: folders to drill into, big files, a
// spread of small ones that end up behind the other-items tile.
void plantHome(TempHome &home)
{
    home.makeFile("Movies/Holiday 2024.mov", 9 * 1024 * 1024);
    home.makeFile("Movies/Clips/intro.mp4", 2 * 1024 * 1024);
    home.makeFile("Downloads/Xcode_15.xip", 6 * 1024 * 1024);
    home.makeFile("Downloads/Old Builds/build-1.zip", 3 * 1024 * 1024);
    home.makeFile("Downloads/Old Builds/build-2.zip", 2 * 1024 * 1024);
    home.makeFile("Documents/Reports/annual.pdf", 1536 * 1024);
    home.makeFile("Documents/Reports/Locked/secret.key", 900 * 1024);
    home.makeFile("Documents/Reports/q1.numbers", 700 * 1024);
    home.makeFile("Documents/notes.txt", 300 * 1024);
    home.makeFile("Music/Library.musiclibrary", 2 * 1024 * 1024);
    home.makeFile("Pictures/wallpaper.heic", 1200 * 1024);
    for (int i = 0; i < 30; ++i)
        home.makeFile(QStringLiteral("Desktop/Screenshot %1.png").arg(i + 1), 16 * 1024);
    home.makeFile("Desktop/Budget.numbers", 400 * 1024);
    home.makeFile("Desktop/Presentation.key", 1800 * 1024);
}

} // namespace

// The page's states, on a model whose scanner the test holds.
TEST(DiskMapPage, StatesInBothLanguages)
{
    TempHome home;
    plantHome(home);
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    platform::setRevealHandler([](const QString &) {});

    // Anything named "Locked" is reported unread; measuring the folder named
    // "Hold" waits for the test.
    QSemaphore gate;
    std::atomic<bool> holding = false;
    DiskMapScanner scanner([&](const QStringList &paths, int width) {
        if (!paths.isEmpty() && paths.first().contains(QLatin1String("/Hold/"))) {
            holding = true;
            gate.acquire();
        }
        QHash<QString, FS::Measurement> out = FS::measureAll(paths, width);
        for (auto it = out.begin(); it != out.end(); ++it) {
            if (it.key().endsWith(QLatin1String("/Locked")) || it.key().endsWith(QLatin1String("/Reports"))) {
                it->status = FS::Measurement::Status::partial;
                it->coverage.markUnreadable(home.filePath("Documents/Reports/Locked/private"),
                                            QStringLiteral("Operation not permitted"));
            }
        }
        return out;
    });
    home.makeFile("Hold/x.bin", 4096);
    home.makeDir("Empty");

    QmlWarnings warnings;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Window
        import Vesk.Design
        import Vesk.Storage
        Window {
            width: 1100; height: 780; visible: true
            color: Theme.palette.background
            property alias view: view
            DiskMapView { id: view; anchors.fill: parent; diskTotal: 494384795648; diskFree: 161061273600 }
        })",
                      QUrl(QStringLiteral("qrc:/test/DiskMapPageTest.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();

    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(lang);
        DiskMapModel model(scanner);
        std::unique_ptr<QObject> root(component.createWithInitialProperties({}));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        ASSERT_NE(window, nullptr);
        auto *view = root->property("view").value<QQuickItem *>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        // Scanning: a folder held open.
        holding = false;
        const bool cached = scanner.isCached(home.filePath("Hold"));
        model.openRoot(home.filePath("Hold"));
        if (cached)
            model.scan(true); // past the first round's result
        view->setProperty("map", QVariant::fromValue(&model));
        ASSERT_TRUE(QTest::qWaitFor([&] { return holding.load(); }, 30000));
        ASSERT_NE(findItem(view, QStringLiteral("diskMapScanning")), nullptr);
        savePicture(window, QStringLiteral("scanning") + suffix);
        gate.release();
        ASSERT_TRUE(settled(model));

        // A home's map.
        model.openRoot(home.path());
        ASSERT_TRUE(settled(model));
        ASSERT_NE(findItem(view, QStringLiteral("diskMapContent")), nullptr);
        savePicture(window, QStringLiteral("home") + suffix);

        // The smaller items behind the other-items tile (on the Desktop).
        model.openURL(home.filePath("Desktop"));
        ASSERT_TRUE(settled(model));
        view->setProperty("showSmallItems", true);
        ASSERT_NE(findItem(window->contentItem(), QStringLiteral("diskMapSmallItems")), nullptr);
        savePicture(window, QStringLiteral("smaller-items") + suffix);
        // Escape closes the list, as a popup's cancel key does.
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->property("showSmallItems").toBool(); }, 10000));
        view->setProperty("showSmallItems", false);

        // A drilled folder with a partial item and the notice, opened.
        model.goUp(0);
        ASSERT_TRUE(settled(model));
        model.openURL(home.filePath("Documents"));
        ASSERT_TRUE(settled(model));
        model.openURL(home.filePath("Documents/Reports"));
        ASSERT_TRUE(settled(model));
        ASSERT_TRUE(model.incomplete());
        click(window, view, QStringLiteral("diskMapCoverage"));
        savePicture(window, QStringLiteral("partial") + suffix);

        // The delete confirmation, in both modes; Cancel changes nothing.
        for (const char *mode : {"trash", "permanent"}) {
            defaults.setValue(QStringLiteral("deleteMode"), QString::fromLatin1(mode));
            const QVariant item = QVariantMap{
                {"url", home.filePath("Documents/Reports/annual.pdf")}, {"name", "annual.pdf"}, {"sizeText", "1.5 MB"}};
            QMetaObject::invokeMethod(view, "askDelete", Q_ARG(QVariant, item));
            savePicture(window, QStringLiteral("delete-") + QString::fromLatin1(mode) + suffix);
            click(window, window->contentItem(), Lang::pick("取消", "Cancel"));
            EXPECT_TRUE(view->property("pendingDelete").isNull());
        }
        defaults.remove(QStringLiteral("deleteMode"));
        EXPECT_TRUE(QFileInfo::exists(home.filePath("Documents/Reports/annual.pdf")));

        // An empty folder, and one that vanished.
        model.openRoot(home.filePath("Empty"));
        ASSERT_TRUE(settled(model));
        ASSERT_NE(findItem(view, QStringLiteral("diskMapEmpty")), nullptr);
        savePicture(window, QStringLiteral("empty") + suffix);
        model.openRoot(home.filePath("Vanished"));
        ASSERT_TRUE(settled(model));
        EXPECT_TRUE(model.missing());
        savePicture(window, QStringLiteral("missing") + suffix);
        // The Location menu offers the places that are there: this home has
        // a Library, this system no Applications folder.
        click(window, view, QStringLiteral("diskMapLocation"));
        QObject *menu = view->findChild<QObject *>(QStringLiteral("diskMapLocationMenu"));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 10000));
        QHash<QString, bool> offered;
        for (const QQuickItem *entry : menu->findChildren<QQuickItem *>()) {
            if (entry->inherits("QQuickMenuItem"))
                offered.insert(entry->property("text").toString(), entry->isVisible());
        }
        QMetaObject::invokeMethod(menu, "close");
        SceneItems::settle();
        EXPECT_EQ(offered.value(Lang::pick("资源库", "Library")), true);
        EXPECT_EQ(offered.value(Lang::pick("应用程序", "Applications"), true), false);
        // Nothing lies above a chosen place: its way out is the home folder.
        click(window, view, Lang::pick("打开个人文件夹", "Open Home Folder"));
        ASSERT_TRUE(settled(model));
        EXPECT_EQ(model.path(), QStringList{home.path()});
        EXPECT_FALSE(model.missing());

        view->setProperty("map", QVariant());
        StorageWalk::pool().waitForDone(); // superseded measurements hold the scanner
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
        warnings.clear();
    }
    platform::setRevealHandler({});
    defaults.remove(QStringLiteral("language"));
}

// In the main window, on the shared model: drill in, back by a crumb, delete
// a folder to the fixture Trash, the toast, and the rescan without it.
TEST(DiskMapPage, DrillBackAndDeleteInTheMainWindow)
{
    TempHome home;
    plantHome(home);
    FakeVolumes volumes;
    volumes.figures.ok = true;
    volumes.figures.total = 494384795648;
    volumes.figures.available = 161061273600;
    FakeMemoryStats memory;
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
    Messages &messages = Messages::shared();
    DiskMapModel &model = *StoragePages::shared().diskMap();
    model.openRoot(home.path());
    Navigation::shared().navigate(Page::diskMap);
    ASSERT_TRUE(settled(model));
    SceneItems::settle();
    QQuickItem *view = findItem(window->contentItem(), QStringLiteral("page_diskMap"));
    ASSERT_NE(view, nullptr);
    savePicture(window, QStringLiteral("window-home"));

    // Drill in by clicking the folder (its tile or its row).
    platform::setRevealHandler([](const QString &) {});
    click(window, view, QStringLiteral("Downloads"));
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.path(), (QStringList{home.path(), home.filePath("Downloads")}));
    const QStringList names = [&] {
        QStringList out;
        for (const DiskNode &node : model.nodes())
            out << QFileInfo(node.url).fileName();
        return out;
    }();
    EXPECT_EQ(names, (QStringList{"Xcode_15.xip", "Old Builds"}));
    savePicture(window, QStringLiteral("window-downloads"));

    // Back by the first crumb, and in again.
    click(window, view, QStringLiteral("diskMapCrumb0"));
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.path(), QStringList{home.path()});
    model.openURL(home.filePath("Downloads"));
    ASSERT_TRUE(settled(model));

    // Delete "Old Builds": the confirmation, then the engine moves it to the
    // Trash, the toast reports it and the folder is measured without it.
    const QVariant item =
        QVariantMap{{"url", home.filePath("Downloads/Old Builds")}, {"name", "Old Builds"}, {"sizeText", "5 MB"}};
    QMetaObject::invokeMethod(view, "askDelete", Q_ARG(QVariant, item));
    SceneItems::settle();
    click(window, window->contentItem(), QStringLiteral("Delete"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(home.filePath("Downloads/Old Builds")); }, 30000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return messages.cleanupFeedback().has_value() || messages.toast().has_value(); }, 20000));
    ASSERT_TRUE(settled(model));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(".Trash/Old Builds/build-1.zip")));
    ASSERT_EQ(model.nodes().size(), 1);
    EXPECT_EQ(QFileInfo(model.nodes().first().url).fileName(), "Xcode_15.xip");
    savePicture(window, QStringLiteral("window-after-delete"));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();

    platform::setRevealHandler({});
    Navigation::shared().navigate(Page::dashboard);
    defaults.remove(QStringLiteral("language"));
    defaults.remove(QStringLiteral("reducedEffects"));
}

// One small item beside a large one: the tile that holds it speaks of one.
TEST(DiskMapPage, OneSmallerItemIsOneOtherItem)
{
    FakeVolumes volumes;
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    home.makeFile("Downloads/debian-12 installer.iso", 4 * 1024 * 1024);
    home.makeFile("Downloads/note.txt", 4096);
    DiskMapScanner scanner;
    DiskMapModel model(scanner);
    model.openRoot(home.filePath("Downloads"));
    ASSERT_TRUE(settled(model));

    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Storage"), QStringLiteral("DiskMapView"),
                                    {{QStringLiteral("map"), QVariant::fromValue(&model)}}, QSize(1100, 760));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    SceneItems::settle();
    const QQuickItem *other = SceneItems::find(view, [](const QQuickItem &item) {
        return item.property("isOther").toBool() && item.property("tileWidth").isValid();
    });
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->property("title").toString().toStdString(), "1 Other Item");
    StorageWalk::pool().waitForDone();
}
