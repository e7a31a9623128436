/*
 * Drives the real main window through its pages, settings tabs and special forms, checks what the
 * scene shows and saves a picture of each state. One test loads the window once over a temporary
 * home, fake system readings and planted disks, then steers it through the shared settings,
 * navigation, messages and window state. Three loops over English and Chinese follow one another,
 * each changing the language under the open window. Warnings are checked and cleared after each
 * picture, so a failure names the state that raised it. The last loop undoes its changes after
 * each variant, because the next one uses the same window.
 */
#include "app/AdminPrompt.h"
#include "app/AppEngine.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/SettingsTab.h"
#include "app/WindowState.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "storage/DiskMapModel.h"
#include "storage/StoragePages.h"
#include "support/DiskTree.h"
#include "support/FakeSystemStatus.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QImage>
#include <QKeySequence>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString screensDir()
{
    // An unset or empty environment variable falls back to the folder compiled in through the
    // macro of the same name.
    const QString fromEnv = qEnvironmentVariable("VESK_SCREENS_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VESK_SCREENS_DIR) : fromEnv;
}

// Shows a page the way the sidebar, the sub-tabs and the toolbox reach it.
void show(Navigation &navigation, Page page)
{
    // Pages that have a section, and the toolbox itself, go through navigate(); the rest are set
    // directly with setPage().
    if (page.section() || page == Page::system)
        navigation.navigate(page);
    else
        navigation.setPage(page);
}

// Gives the object name the detail column's view must have for a page. The order of the tests
// matters: a page of the toolbox also has a section, so without the first test it would get
// "section_" plus the toolbox's raw value instead of "toolbox".
QString expectedView(Page page)
{
    // section() is optional, and an empty optional never equals a Page, so a page without a
    // section falls through to the later tests.
    if (page == Page::system || page.section() == Page(Page::system))
        return QStringLiteral("toolbox");
    if (page.isSection())
        return QStringLiteral("section_") + page.rawValue();
    if (const std::optional<Page> section = page.section())
        return QStringLiteral("section_") + section->rawValue();
    return QStringLiteral("page_") + page.rawValue();
}

using SceneItems::settle;

} // namespace

// Opens the real main window offscreen, visits every page in both languages
// and keeps a picture of each. Any QML warning fails the test.
TEST(PageScreensTest, EveryPageInBothLanguagesWithoutWarnings)
{
    // Locals are destroyed in reverse order, so the engine and its views go away before the
    // warning collector, the fakes and this temporary home declared ahead of it.
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    // The backend is switched before the first setting is written, and the settings are in place
    // before the window loads.
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    // Pictures of the settled views, not of their entrances.
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    // A small tree for the large-files page: a pair of identical copies and
    // one large file (large meaning 1 MB and more here).
    defaults.setValue(QStringLiteral("bigFilesMinMB"), 1);
    // 1,500,000 bytes pass the 1 MB limit whether a megabyte is counted as 1,000,000 or as
    // 1,048,576 bytes. The copies share name and size but lie in different folders.
    home.makeFile(QStringLiteral("Downloads/lecture.mp4"), 1500000);
    home.makeFile(QStringLiteral("Documents/lecture.mp4"), 1500000);
    home.makeFile(QStringLiteral("Downloads/installer.dmg"), 3000000);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    // A failed load ends the test here, before first() is called on the root objects, which must
    // not be an empty list.
    ASSERT_TRUE(AppEngine::loadRoot(engine));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    Navigation &navigation = Navigation::shared();
    Messages &messages = Messages::shared();
    WindowState &windowState = WindowState::shared();
    // The views and the program share one navigation, one set of messages
    // and one window state.
    ASSERT_EQ(engine.singletonInstance<Navigation *>(qmlTypeId("Vesk.App", 1, 0, "Navigation")), &navigation);
    ASSERT_EQ(engine.singletonInstance<Messages *>(qmlTypeId("Vesk.App", 1, 0, "Messages")), &messages);
    ASSERT_EQ(engine.singletonInstance<WindowState *>(qmlTypeId("Vesk.App", 1, 0, "WindowState")), &windowState);

    windowState.setShowPermissions(false);
    // The space map shows a small planted home.
    home.makeFile(QStringLiteral("Movies/trip.mov"), 6 * 1024 * 1024);
    home.makeFile(QStringLiteral("Downloads/installer.dmg"), 3 * 1024 * 1024);
    home.makeFile(QStringLiteral("Documents/Reports/annual.pdf"), 1024 * 1024);
    home.makeFile(QStringLiteral("Music/song.m4a"), 512 * 1024);
    // The disk health page shows a planted NVMe disk with its log and a stick.
    DiskTree disks;
    disks.addNvme("nvme0n1", 259, 0, 1'000'204'886'016);
    disks.addPartition("nvme0n1", "nvme0n1p2", 259, 2);
    disks.addUsb("sdb", 8, 16, 61'530'439'680);
    // The device number 259:2 is the one given to the partition above, which ties the root mount
    // to nvme0n1p2 and through it to the NVMe disk.
    disks.mount("/", 259, 2, "ext4", "/dev/nvme0n1p2");
    FixtureDisks diskDevices(disks.root(), true);
    // The log is stored under the same name the disk was added with. The stick sdb gets none, so
    // the page has a disk with a health log and one without.
    diskDevices.logs.insert(QStringLiteral("nvme0n1"), DiskTree::healthLog({.used = 4,
                                                                            .unitsRead = 70'000'000,
                                                                            .unitsWritten = 52'000'000,
                                                                            .powerCycles = 812,
                                                                            .unsafeShutdowns = 23}));
    DiskMapModel &diskMap = *StoragePages::shared().diskMap();
    diskMap.openRoot(home.path());
    // The map is filled before the page loop starts, so its picture shows a finished scan and not
    // a loading state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !diskMap.loading(); }, 30000));
    int saved = 0;
    // The window is not loaded again for the second language. The Chinese pass therefore also
    // shows whether views that already exist follow a change of the language setting.
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString folder = screensDir() + QStringLiteral("/pages/") + QString::fromLatin1(lang);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (Page page : Page::allCases()) {
            show(navigation, page);
            settle();
            if (page == Page::largeFiles) {
                // The settle() before this lets the visit take effect first; a scan not yet begun
                // would look finished and end the wait at once. The second settle() brings the
                // results into the view before the picture.
                ASSERT_TRUE(QTest::qWaitFor([] { return !StoragePages::shared().bigFiles()->scanning(); }, 30000));
                settle();
            }
            if (page == Page::diskHealth) {
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        // The page and its model are looked up again on each poll, so a page or
                        // model that does not exist yet counts as not loaded instead of being
                        // dereferenced.
                        QQuickItem *diskPage =
                            SceneItems::named(window->contentItem(), QStringLiteral("page_diskHealth"));
                        const QObject *model = diskPage ? diskPage->property("model").value<QObject *>() : nullptr;
                        return model && model->property("loaded").toBool();
                    },
                    30000));
                settle();
            }
            // The detail column shows the page's section, toolbox or own page.
            QQuickItem *host = SceneItems::named(window->contentItem(), QStringLiteral("pageHost"));
            ASSERT_NE(host, nullptr);
            QQuickItem *view = SceneItems::shownView(host);
            ASSERT_NE(view, nullptr) << page.rawValue().toStdString();
            // The name check comes before the picture, so a picture of the wrong view cannot pass
            // unnoticed.
            EXPECT_EQ(view->objectName(), expectedView(page)) << page.rawValue().toStdString();
            // A section shows the child page that was asked for, also when it
            // was already showing another child.
            if (view->objectName().startsWith(QLatin1String("section_")) && !page.isSection()) {
                EXPECT_EQ(view->property("child").toString(), page.rawValue());
            }
            // A page no module builds says so in one line, not an empty body.
            if (QLatin1String(view->metaObject()->className()).startsWith(QLatin1String("PlaceholderPage"))) {
                const QString line = Lang::pick(QStringLiteral("此版本还没有这项功能。"),
                                                QStringLiteral("This feature is not in this build."));
                EXPECT_NE(SceneItems::find(view, [&](const QQuickItem &item) { return item.property("text") == line; }),
                          nullptr)
                    << page.rawValue().toStdString();
            }
            const QImage image = window->grabWindow();
            ASSERT_FALSE(image.isNull()) << page.rawValue().toStdString();
            EXPECT_TRUE(image.save(folder + u'/' + page.rawValue() + QStringLiteral(".png")));
            // Counts pictures grabbed, not files written: a failed save is reported by the check
            // above and the loop goes on.
            ++saved;
            EXPECT_TRUE(warnings.messages().isEmpty())
                << lang << " " << page.rawValue().toStdString() << ": " << warnings.messages().join('\n').toStdString();
            // Cleared so that the next page does not report this page's warnings as its own.
            warnings.clear();
        }
    }
    // Two languages times the number of pages. This also catches a page list that is shorter or
    // longer than Page::count.
    EXPECT_EQ(saved, 2 * Page::count);

    // Every settings tab in both languages; the notch's quick actions hold
    // their most, four chips.
    defaults.setValue(QStringLiteral("notchActions"), QStringLiteral("clean,checkup,pomodoro,keepAwake"));
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString folder = screensDir() + QStringLiteral("/settings/") + QString::fromLatin1(lang);
        ASSERT_TRUE(QDir().mkpath(folder));
        // Navigation happens once per language; after that the tabs change through the stored
        // settingsTab value alone.
        navigation.navigate(Page::settings);
        for (const SettingsTab tab : SettingsTab::allCases()) {
            defaults.setValue(QStringLiteral("settingsTab"), tab.rawValue());
            settle();
            EXPECT_NE(SceneItems::named(window->contentItem(), QStringLiteral("settingsTab_") + tab.rawValue()),
                      nullptr);
            // The menu bar tab ends with the notch's chips: shown scrolled to its end.
            QQuickItem *scroller = SceneItems::named(window->contentItem(), QStringLiteral("settingsScroller"));
            if (scroller && tab.rawValue() == QLatin1String("menuBar")) {
                // The furthest scroll position is the content height less the visible height: 900
                // of content in a 600 high view gives 300. Content shorter than the view would
                // give a negative number, which max() turns into 0.
                scroller->setProperty("contentY",
                                      std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
                settle();
            }
            EXPECT_TRUE(window->grabWindow().save(folder + u'/' + tab.rawValue() + QStringLiteral(".png")));
            // Back to the top, so that the scroll position of one tab does not carry over into the
            // picture of the next.
            if (scroller)
                scroller->setProperty("contentY", 0);
            EXPECT_TRUE(warnings.messages().isEmpty()) << lang << " settings " << tab.rawValue().toStdString() << ": "
                                                       << warnings.messages().join('\n').toStdString();
            warnings.clear();
        }
    }
    defaults.remove(QStringLiteral("settingsTab"));

    // The window in its other forms: icon-only, simple mode, the largest text,
    // the dark themes, a toast, the first-run sheet and the administrator
    // prompt; the narrowest window (the sub-tabs of the widest section) and
    // a wide one.
    struct Variant
    {
        // Names the picture file and also chooses the extras: the endings "toast", "permissions",
        // "admin-prompt" and "tools-menu" switch on the matching step in the loop. "cocoa-toast"
        // thus gets the toast as well as its theme, and renaming a variant can drop its extra.
        const char *name;
        QVariantMap settings;
        Page page;
        // Zero keeps the window at its normal width.
        int width = 0;
    };
    const Variant variants[] = {
        {"compact", {{"sidebarCompact", true}}, Page::security},
        {"simple", {{"simpleMode", true}}, Page::journal},
        {"simple-compact", {{"simpleMode", true}, {"sidebarCompact", true}}, Page::journal},
        {"scale-1.4", {{"textScale", 1.4}}, Page::largeFiles},
        {"scale-1.4-simple", {{"textScale", 1.4}, {"simpleMode", true}}, Page::machine},
        {"night", {{"theme", QStringLiteral("night")}}, Page::junk},
        {"cocoa", {{"theme", QStringLiteral("cocoa")}}, Page::junk},
        {"toast", {}, Page::uninstaller},
        {"cocoa-toast", {{"theme", QStringLiteral("cocoa")}}, Page::photos},
        {"permissions", {{"permissionsOnboarded", false}}, Page::dashboard},
        {"night-permissions", {{"permissionsOnboarded", false}, {"theme", QStringLiteral("night")}}, Page::dashboard},
        {"admin-prompt", {}, Page::junk},
        {"cocoa-admin-prompt", {{"theme", QStringLiteral("cocoa")}}, Page::junk},
        {"narrow", {}, Page::photos, 940},
        {"narrow-cocoa", {{"theme", QStringLiteral("cocoa")}}, Page::uninstaller, 940},
        {"scale-1.4-narrow", {{"textScale", 1.4}}, Page::similarPhotos, 940},
        {"wide", {}, Page::junk, 1700},
        {"cocoa-tools-menu", {{"theme", QStringLiteral("cocoa")}}, Page::junk},
        {"tools-menu", {}, Page::junk},
    };
    // Taken before the first resize; it supplies the height for the narrow and wide variants and
    // the size to return to after each variant.
    const QSize normalSize = window->size();
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString folder = screensDir() + QStringLiteral("/window/") + QString::fromLatin1(lang);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const Variant &v : variants) {
            for (auto it = v.settings.begin(); it != v.settings.end(); ++it)
                defaults.setValue(it.key(), it.value());
            if (v.width > 0)
                window->resize(v.width, normalSize.height());
            show(navigation, v.page);
            const QLatin1String name(v.name);
            if (name.endsWith(QLatin1String("toast"))) {
                Toast toast;
                toast.title = QStringLiteral("Moved 12 items to the Trash");
                toast.detail = QStringLiteral("Space comes back once the Trash is emptied");
                toast.symbol = QStringLiteral("checkmark.circle.fill");
                messages.setToast(toast);
            }
            if (name.endsWith(QLatin1String("permissions")))
                windowState.setShowPermissions(true);
            if (name.endsWith(QLatin1String("admin-prompt"))) {
                platform::AdminRequest request;
                request.itemCount = 2;
                // Lang::pick chooses the text when it is called, so the request is built inside
                // the language loop and not once beforehand.
                request.reason = Lang::pick("这些项目属于系统或其他用户，你的账户无权把它们移到废纸篓。",
                                            "These items belong to the system or another user, so your account may "
                                            "not move them to the Trash.");
                AdminPrompt::shared().ask(request);
            }
            // The Tools menu of the menu bar, open.
            QObject *toolsMenu = nullptr;
            if (name.endsWith(QLatin1String("tools-menu"))) {
                QObject *menuBar = window->findChild<QObject *>(QStringLiteral("mainMenu"));
                ASSERT_NE(menuBar, nullptr);
                QQmlListReference menus(menuBar, "menus");
                // The Tools menu is taken by position, the third of three. The exact count makes a
                // menu added or removed fail here instead of letting index 2 point at another
                // menu.
                ASSERT_EQ(menus.count(), 3);
                toolsMenu = menus.at(2);
                toolsMenu->setProperty("x", 100);
                toolsMenu->setProperty("y", 30);
                ASSERT_TRUE(QMetaObject::invokeMethod(toolsMenu, "open"));
            }
            settle();
            // An entry with a shortcut shows it at the menu's right edge, in
            // the platform's writing, clear of the entry's whole text.
            if (toolsMenu) {
                // The sequence is turned into native text because the platform may order or draw
                // the modifiers differently: "Alt+Ctrl+S" reads "Ctrl+Alt+S" on Linux.
                const QString keys = QKeySequence(QStringLiteral("Alt+Ctrl+S")).toString(QKeySequence::NativeText);
                const QQuickItem *shown = SceneItems::find(window->contentItem(), [&](const QQuickItem &item) {
                    return item.isVisible() && item.property("text") == keys;
                });
                ASSERT_NE(shown, nullptr) << lang << " " << v.name;
                // This relies on the entry's nesting: the shortcut text lies in a row together
                // with the label, and the row lies in the entry. Another level in between would
                // make the padding and edges below belong to the wrong item.
                const QQuickItem *entry = shown->parentItem()->parentItem();
                const QString text = Lang::pick(QStringLiteral("截取区域"), QStringLiteral("Capture Region"));
                const QList<QQuickItem *> beside = shown->parentItem()->childItems();
                const auto at = std::find_if(beside.begin(), beside.end(), [&](const QQuickItem *item) {
                    return item != shown && item->property("text") == text;
                });
                // The label is searched among the shortcut's siblings, so the same words elsewhere
                // in the window cannot stand in for it.
                ASSERT_NE(at, beside.end()) << lang << " " << v.name;
                const QQuickItem *label = *at;
                const QRectF keysRect = shown->mapRectToScene(shown->boundingRect());
                const QRectF entryRect = entry->mapRectToScene(entry->boundingRect());
                // With an entry ending at 300 and a right padding of 12, the shortcut must end at
                // 288, give or take half a pixel. Scene coordinates make the edges of items with
                // different parents comparable.
                EXPECT_NEAR(entryRect.right() - keysRect.right(), entry->property("rightPadding").toReal(), 0.5);
                EXPECT_LE(label->mapRectToScene(label->boundingRect()).right(), keysRect.left());
                // A label narrower than its implicit width would have its text cut short or
                // wrapped, and could pass the check above for that reason alone.
                EXPECT_GE(label->width(), label->implicitWidth());
            }
            // In the narrowest window the uninstaller's list title and its
            // controls (select, sort, search) stay apart.
            if (v.page == Page::uninstaller && v.width > 0) {
                QQuickItem *controls = SceneItems::named(window->contentItem(), QStringLiteral("listControls"));
                ASSERT_NE(controls, nullptr);
                QQuickItem *header = controls->parentItem();
                for (QQuickItem *child : header->childItems()) {
                    if (child == controls || !child->isVisible())
                        continue;
                    const QRectF a = child->mapRectToScene(child->boundingRect());
                    const QRectF b = controls->mapRectToScene(controls->boundingRect());
                    // Rectangles that merely touch along an edge do not intersect, so this forbids
                    // overlap but asks for no gap.
                    EXPECT_FALSE(a.intersects(b)) << lang << " " << v.name;
                }
            }
            EXPECT_TRUE(
                window->grabWindow().save(folder + u'/' + QString::fromLatin1(v.name) + QStringLiteral(".png")));
            EXPECT_TRUE(warnings.messages().isEmpty())
                << lang << " " << v.name << ": " << warnings.messages().join('\n').toStdString();
            warnings.clear();
            // The undoing starts after the picture and the warning check, so nothing it changes
            // can show up in either.
            for (auto it = v.settings.begin(); it != v.settings.end(); ++it)
                defaults.remove(it.key());
            // The permissions variants set this key to false and the loop above then removes it,
            // so the value from the start of the test has to be written again.
            defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
            windowState.setShowPermissions(false);
            messages.setToast(std::nullopt);
            window->resize(normalSize);
            if (toolsMenu)
                QMetaObject::invokeMethod(toolsMenu, "close");
            if (AdminPrompt::shared().isOpen()) {
                // The prompt's own title is searched for in the scene, which shows that the open
                // request really reached the window. The language is still the one the prompt was
                // opened in.
                const QString title = AdminPrompt::shared().title();
                EXPECT_NE(SceneItems::find(window->contentItem(),
                                           [&](const QQuickItem &item) { return item.property("text") == title; }),
                          nullptr);
                // The prompt is shared, so it is answered with a no here and does not stay open
                // over the next variant.
                AdminPrompt::shared().reply(false);
            }
        }
    }
    // Leaves the shared navigation on the dashboard and drops the language and effects settings,
    // since these objects outlive the test.
    navigation.navigate(Page::dashboard);
    defaults.remove(QStringLiteral("language"));
    defaults.remove(QStringLiteral("reducedEffects"));
}
