// The launch items page end to end in the main window on a fixture home: the
// empty state, the grouped list, switching an agent off and on with its
// switch, deleting one through its menu and the confirmation, and Apple's
// items on request. Keeps a picture of each state in both languages.
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "apps/AppsPages.h"
#include "apps/LoginItemsModel.h"
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "support/FakeAdminShell.h"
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

#include <functional>

namespace {

// Runs the launch items page in the main window against property lists written into a temporary
// home, and compares the model, the files on disk and the scene after each step. Writing a job
// changes nothing on the page by itself: the list has to be read again, by opening the page, by
// its Check Again button or by the model's refresh(). That work ends later, so the tests wait on
// the model's counts before they look at items. The model and the settings are shared objects, so
// each test sets what it relies on at its start.
const QString kFolder = "loginItems";

// Pass `reopen` for a state that a language change closes, such as an open dialog; it brings that
// state back for the picture. Item pointers taken from the page before this call must be looked up
// again afterwards.
void savePictures(QQuickWindow *window, const QString &name, const std::function<void()> &reopen = {})
{
    SceneItems::savePicturesInBothLanguages(window, SceneItems::screensDir(kFolder), name, reopen);
}

// Writes a minimal launchd property list. An empty `program` leaves ProgramArguments out. Label
// and program go into the XML unescaped, so they must not contain characters such as & or <. A
// failed ASSERT here ends this helper but not the test that called it.
void writeJob(const QString &path, const QString &label, const QString &program, bool runAtLoad = false)
{
    // Drops the file name: ".../LaunchAgents/a.plist" gives ".../LaunchAgents". mkpath also
    // succeeds when the folder is already there, so several jobs can share one.
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray body =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key><string>" + label.toUtf8() + "</string>";
    if (!program.isEmpty())
        body += "<key>ProgramArguments</key><array><string>" + program.toUtf8() + "</string></array>";
    if (runAtLoad)
        body += "<key>RunAtLoad</key><true/>";
    // The QFile closes as it goes out of scope, so the job is complete on disk when the helper
    // returns.
    f.write(body + "</dict></plist>");
}

} // namespace

TEST(LaunchItemsPageFlow, SwitchDeleteAndAppleItemsInTheMainWindow)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeTools tools;
    tools.add("launchctl", R"(dir=$(dirname "$0")
case "$1" in
  print) grep -qxF "${2##*/}" "$dir/loaded" 2>/dev/null; exit $? ;;
  bootout) exit 0 ;;
  bootstrap) b=$(basename "$3"); echo "${b%%.plist*}" >> "$dir/loaded"; exit 0 ;;
esac
exit 1)");
    FakeAdminShell::Scope admin;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    LoginItemsModel &model = *AppsPages::shared().loginItems();
    model.setShowApple(false);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    QQuickItem *root = window->contentItem();

    // Nothing but Apple's own: the green empty state.
    writeJob(home.filePath("Library/LaunchAgents/com.apple.helper.plist"), "com.apple.helper", "/usr/libexec/helper");
    Navigation::shared().navigate(Page::loginItems);
    // items() counts Apple's job although the page hides it, so the model holds one item while the
    // empty state shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.items().size() == 1; }, 30000));
    SceneItems::settle();
    ASSERT_NE(SceneItems::named(root, "page_loginItems"), nullptr);
    EXPECT_NE(SceneItems::named(root, "loginItemsEmpty"), nullptr);
    savePictures(window, "empty");

    // Two of Foo's jobs (one off), a sync agent, a system daemon.
    const QString agents = home.filePath("Library/LaunchAgents/");
    writeJob(agents + "com.vendor.foo.agent.plist", "com.vendor.foo.agent",
             "/Applications/FooHelper.app/Contents/MacOS/helper", true);
    // The .disabled ending marks this job as off. Together with the running agent above, it makes
    // the group read "2 items, 1 on".
    writeJob(agents + "com.vendor.foo.updater.plist.disabled", "com.vendor.foo.updater",
             "/Applications/Foo.app/Contents/MacOS/updater");
    writeJob(agents + "org.example.sync.agent.plist", "org.example.sync.agent", "");
    writeJob(home.systemPath("/Library/LaunchDaemons/com.example.vpn.daemon.plist"), "com.example.vpn.daemon",
             "/opt/vpn/daemon", true);
    QDir().mkpath(home.systemPath("/Applications/Foo.app"));
    SceneItems::click(window, root, "Check Again");
    // Foo's two jobs, the sync agent and the daemon make four; com.apple.helper is a fifth item,
    // still hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.visibleCount() == 4; }, 30000));
    SceneItems::settle();
    EXPECT_NE(SceneItems::findItem(root, "2 items, 1 on"), nullptr);
    savePictures(window, "list");

    // Off with its switch, then on again: a journal note each time.
    SceneItems::click(window, root, "switch:com.vendor.foo.agent");
    // The renamed file alone is not enough: switching() must be false as well, so that the next
    // click on the switch meets a finished change.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo::exists(agents + "com.vendor.foo.agent.plist.disabled") && !model.switching(); },
        30000));
    SceneItems::settle();
    EXPECT_NE(SceneItems::findItem(root, "2 items, 0 on"), nullptr);
    savePictures(window, "switchedOff");
    SceneItems::click(window, root, "switch:com.vendor.foo.agent");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo::exists(agents + "com.vendor.foo.agent.plist") && !model.switching(); }, 30000));
    // One note for switching off and one for switching on. The newest comes first, so first() is
    // the re-enabling.
    ASSERT_GE(Journal::load().size(), 2);
    EXPECT_EQ(Journal::load().first().title, QStringLiteral("Re-enabled startup item com.vendor.foo.agent"));

    // Delete the sync agent through its menu and the confirmation.
    SceneItems::click(window, root, "menu:org.example.sync.agent");
    QQuickItem *deleteEntry = SceneItems::findItem(root, "loginItemDelete"); // in the window's overlay
    ASSERT_NE(deleteEntry, nullptr);
    SceneItems::click(window, *deleteEntry);
    // The dialog is looked up as a QObject child of the page, not as an item in the scene. Each
    // call searches again, because a rebuilt page has a new dialog and an old pointer would
    // dangle.
    const auto confirmation = [root] {
        QQuickItem *page = SceneItems::named(root, "page_loginItems");
        return page ? page->findChild<QObject *>(QStringLiteral("loginItemDeleteConfirm")) : nullptr;
    };
    QObject *dialog = confirmation();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(
        dialog->property("message").toString(),
        QStringLiteral("org.example.sync.agent.plist will be removed. Its app may recreate it if still installed."));
    // Walks the same way to the confirmation again. If the menu entry is not found it does
    // nothing, and the visibility check further down catches that.
    const auto askDelete = [&] {
        SceneItems::click(window, root, "menu:org.example.sync.agent");
        if (QQuickItem *entry = SceneItems::findItem(root, "loginItemDelete"))
            SceneItems::click(window, *entry);
    };
    savePictures(window, "deleteConfirm", askDelete);
    // A change of language builds the page anew: ask again, then confirm.
    askDelete();
    dialog = confirmation();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->property("visible").toBool());
    // Called by name, since the test knows the dialog as a plain QObject; this takes the place of
    // a click on its button.
    QMetaObject::invokeMethod(dialog, "confirm");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.visibleCount() == 3; }, 30000));
    EXPECT_FALSE(QFileInfo::exists(agents + "org.example.sync.agent.plist"));
    ASSERT_TRUE(Messages::shared().toast().has_value());
    // A toast by itself does not prove that the delete worked, so the title for an empty result is
    // ruled out.
    EXPECT_NE(Messages::shared().toast()->title, QStringLiteral("Nothing cleaned"));
    SceneItems::settle();
    savePictures(window, "afterDelete");

    // Apple's own items on request.
    SceneItems::click(window, root, "showAppleSwitch");
    // The three jobs left after the delete plus com.apple.helper.
    EXPECT_EQ(model.visibleCount(), 4);
    model.setShowApple(false);

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// A name longer than its line is cut at its end, before its badges and the
// row's buttons, and its group's title inside the card, in both languages.
TEST(LaunchItemsPageFlow, ALongNameIsCutBeforeTheRowsButtons)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    LoginItemsModel &model = *AppsPages::shared().loginItems();
    model.setShowApple(false);
    // Used for both the application and its executable, so the row's name and the group's title
    // are both too long.
    const QString name = QStringLiteral("Studio Render Farm Coordinator And Background Asset Synchronisation Service "
                                        "For Large Distributed Teams Working Across Many Time Zones At Once");
    writeJob(home.filePath("Library/LaunchAgents/net.example.farm.plist"), "net.example.farm",
             "/Applications/" + name + ".app/Contents/MacOS/" + name, true);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    QQuickItem *root = window->contentItem();
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        Navigation::shared().navigate(Page::loginItems);
        model.refresh();
        // On the second pass the count may still be 1 from the first, so this wait can end at
        // once; settle() then gives the page time to redraw.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.visibleCount() == 1; }, 30000));
        SceneItems::settle();
        QQuickItem *shown = SceneItems::named(root, QStringLiteral("loginItemName"));
        QQuickItem *menu = SceneItems::named(root, QStringLiteral("menu:net.example.farm"));
        ASSERT_NE(shown, nullptr) << lang;
        ASSERT_NE(menu, nullptr) << lang;
        EXPECT_TRUE(shown->property("truncated").toBool()) << lang;
        // The two items have different parents, so both edges are turned into scene coordinates
        // first. The name's right edge may touch the button's left edge but not pass it.
        EXPECT_LE(shown->mapToScene(QPointF(shown->width(), 0)).x(), menu->mapToScene(QPointF(0, 0)).x()) << lang;
        // So is the title of its group, inside its card.
        QQuickItem *title = SceneItems::named(root, QStringLiteral("loginGroupTitle"));
        ASSERT_NE(title, nullptr) << lang;
        EXPECT_TRUE(title->property("truncated").toBool()) << lang;
        // Two parents up from a row stands for the card here, so a change in how the rows are
        // nested in QML must be followed in this line.
        const QQuickItem *rows = SceneItems::named(root, QStringLiteral("loginItemRow"))->parentItem()->parentItem();
        EXPECT_LE(title->mapToScene(QPointF(title->width(), 0)).x(), rows->mapToScene(QPointF(rows->width(), 0)).x())
            << lang;
        SceneItems::savePicture(window, SceneItems::screensDir(kFolder), QStringLiteral("longName_") + lang);
    }
}
