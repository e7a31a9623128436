// The installer leftovers page end to end in the main window, on fixture
// receipts and a fixture system root: the sections, the details, removing a
// product through the confirmation (Trash, the administrator line, the
// journal, gone after the reload), clearing a record, the all-clear card and
// an unreadable receipt list. Keeps a picture of each state in both languages.
#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "apps/AppsPages.h"
#include "apps/FakePkgutil.h"
#include "apps/PackagesModel.h"
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "platform/processes/ToolPaths.h"
#include "support/FakeAdminShell.h"
#include "support/FakeSystemStatus.h"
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

void savePictures(QQuickWindow *window, const QString &name)
{
    SceneItems::savePicturesInBothLanguages(window, SceneItems::screensDir(QStringLiteral("packages")), name);
}

void put(const TempHome &home, const QString &logical, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(home.systemPath(logical)).path());
    QFile file(home.systemPath(logical));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QByteArray launchPlist(const QString &label)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                          "<key>Label</key><string>%1</string></dict></plist>")
        .arg(label)
        .toUtf8();
}

// The open confirmation's buttons: the nearest item above its Cancel button
// that also holds its confirm button.
QQuickItem *dialogItem(QQuickItem *root)
{
    QQuickItem *box = SceneItems::find(root, [](const QQuickItem &item) {
        return item.property("text").toString() == QLatin1String("Cancel") && item.inherits("QQuickAbstractButton");
    });
    while (box && !SceneItems::find(box, [](const QQuickItem &item) {
               return item.property("text").toString() == QLatin1String("Remove")
                      && item.inherits("QQuickAbstractButton");
           }))
        box = box->parentItem();
    return box;
}

// Presses the open confirmation's confirm button.
void confirmDialog(QQuickWindow *window, QQuickItem *root)
{
    QQuickItem *box = dialogItem(root);
    ASSERT_NE(box, nullptr);
    QQuickItem *button = SceneItems::find(box, [](const QQuickItem &item) {
        return item.property("text").toString() == QLatin1String("Remove") && item.inherits("QQuickAbstractButton");
    });
    ASSERT_NE(button, nullptr);
    SceneItems::click(window, *button);
}

// Whether a visible text under `root` contains `part`.
bool showsText(QQuickItem *root, const QString &part)
{
    return SceneItems::find(root,
                            [&](const QQuickItem &item) { return item.property("text").toString().contains(part); })
           != nullptr;
}

} // namespace

TEST(PackagesPageFlow, LeftoversRemoveClearAndUnreadableInTheMainWindow)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeAdminShell::Scope shell;
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    Journal::removeStored();

    // A removed app with a daemon and support files, a driver without an app,
    // a product whose files are gone, and an installed one.
    put(home, "/Library/LaunchDaemons/com.gone.helper.plist", launchPlist("com.gone.helper"));
    put(home, "/Library/PrivilegedHelperTools/com.gone.helper", QByteArray(40000, 'h'));
    put(home, "/Library/Application Support/Gone/cache.db", QByteArray(2000000, 'c'));
    put(home, "/Library/Extensions/VendorDriver.kext/Contents/Info.plist", QByteArray(3000, 'k'));
    put(home, "/Applications/Linked.app/Contents/Info.plist", "<plist/>");
    FakePkgutil pkgutil;
    pkgutil.add("com.gone.app",
                {"Applications/Gone.app/Contents/MacOS/Gone", "Library/LaunchDaemons/com.gone.helper.plist",
                 "Library/PrivilegedHelperTools/com.gone.helper", "Library/Application Support/Gone/cache.db"},
                QStringLiteral("/"), "3.2");
    pkgutil.add("com.vendor.driver.pkg", {"Library/Extensions/VendorDriver.kext/Contents/Info.plist"},
                QStringLiteral("/"), "1.0");
    pkgutil.add("com.vendor.tool", {"usr/local/bin/vendortool-gone"}, QStringLiteral("/"), "");
    pkgutil.add("com.linked.app", {"Linked.app/Contents/Info.plist"}, QStringLiteral("/Applications"), "5.0");
    PackagesModel &model = *AppsPages::shared().packages();

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    Navigation::shared().navigate(Page::packages);
    SceneItems::settle();
    QQuickItem *root = window->contentItem();
    ASSERT_NE(SceneItems::findItem(root, QStringLiteral("page_packages")), nullptr);
    // The page reads the receipts on its first visit only; a model that
    // another test's visit loaded reads them again for this fixture.
    model.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.loaded() && !model.loading(); }, 30000));

    EXPECT_EQ(model.leftoverRows().size(), 1);
    EXPECT_EQ(model.driverRows().size(), 1);
    EXPECT_EQ(model.recordOnlyRows().size(), 1);
    EXPECT_EQ(model.installedRows().size(), 1);
    EXPECT_NE(SceneItems::findItem(root, QStringLiteral("packageGroup_com.gone.app")), nullptr);
    EXPECT_EQ(SceneItems::findItem(root, QStringLiteral("packagesAllClear")), nullptr);
    savePictures(window, QStringLiteral("leftovers"));

    SceneItems::click(window, root, QStringLiteral("details_com.gone.app"));
    SceneItems::click(window, root, QStringLiteral("installedToggle"));
    EXPECT_NE(SceneItems::findItem(root, QStringLiteral("/Library/Application Support/Gone")), nullptr);
    savePictures(window, QStringLiteral("details"));

    // The confirmation speaks of what the deletion mode will do.
    defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    SceneItems::click(window, root, QStringLiteral("remove_com.gone.app"));
    QQuickItem *dialog = dialogItem(root);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(showsText(root, QStringLiteral("deleted permanently")));
    SceneItems::click(window, dialog, QStringLiteral("Cancel"));
    defaults.remove(QStringLiteral("deleteMode"));
    SceneItems::click(window, root, QStringLiteral("remove_com.gone.app"));
    dialog = dialogItem(root);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(showsText(root, QStringLiteral("go to the Trash")));
    savePictures(window, QStringLiteral("confirm"));
    QTest::keyClick(window, Qt::Key_Escape);
    SceneItems::settle();

    // Remove: Trash, the one administrator line, the journal, and the group
    // is gone after the reload.
    SceneItems::click(window, root, QStringLiteral("remove_com.gone.app"));
    confirmDialog(window, root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.working().isEmpty() && !model.loading(); }, 30000));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(".Trash/Gone")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(".Trash/com.gone.helper.plist")));
    EXPECT_FALSE(QFileInfo::exists(home.systemPath("/Library/PrivilegedHelperTools/com.gone.helper")));
    const QString pkgutilPath = platform::toolPath(QStringLiteral("/usr/sbin/pkgutil"));
    ASSERT_FALSE(shell->lines.isEmpty());
    EXPECT_EQ(shell->lines.last(), "/bin/launchctl bootout system/'com.gone.helper' 2>/dev/null; " + pkgutilPath
                                       + " --forget 'com.gone.app' >/dev/null 2>&1; true");
    const QList<JournalEntry> journal = Journal::load();
    ASSERT_FALSE(journal.isEmpty());
    EXPECT_EQ(journal.first().title, "Cleared install record of Gone");
    EXPECT_EQ(model.leftoverRows().size(), 0);
    EXPECT_EQ(SceneItems::findItem(root, QStringLiteral("packageGroup_com.gone.app")), nullptr);

    // The driver is one item, and its question says so.
    SceneItems::click(window, root, QStringLiteral("remove_com.vendor.driver"));
    EXPECT_TRUE(showsText(root, QStringLiteral("1 item (")));
    EXPECT_TRUE(showsText(root, QStringLiteral(") goes to the Trash;")));
    confirmDialog(window, root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.working().isEmpty() && !model.loading(); }, 30000));
    EXPECT_EQ(model.driverRows().size(), 0);
    savePictures(window, QStringLiteral("recordonly"));

    // Clear the record: nothing left but the installed product.
    SceneItems::click(window, root, QStringLiteral("clear_com.vendor.tool"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.working().isEmpty() && !model.loading(); }, 30000));
    EXPECT_FALSE(pkgutil.knows("com.vendor.tool"));
    ASSERT_NE(SceneItems::findItem(root, QStringLiteral("packagesAllClear")), nullptr);
    savePictures(window, QStringLiteral("allclear"));

    // The utility cannot be run: no all-clear, the reason instead.
    QFile::remove(pkgutil.scriptPath());
    SceneItems::click(window, root, QStringLiteral("refreshButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading(); }, 30000));
    SceneItems::settle();
    EXPECT_EQ(SceneItems::findItem(root, QStringLiteral("packagesAllClear")), nullptr);
    EXPECT_NE(SceneItems::findItem(root, QStringLiteral("packagesUnreadable")), nullptr);
    savePictures(window, QStringLiteral("unreadable"));

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
