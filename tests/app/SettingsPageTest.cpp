/*
 * Drives the settings page as a user would: the tests load the main window or a single section,
 * click real items and check the store, the service calls and what is drawn. Items are looked up
 * by object name. Changing the language or theme can build the content again, so pointers to items
 * are fetched anew after such a change. Geometry is checked after the scene has settled. QML
 * warnings are collected and must be empty, and several tests also save pictures for people to
 * look at. Navigation and the store are shared by the process, so each test has to leave them
 * reset.
 */
#include "RecordingService.h"
#include "app/Navigation.h"
#include "app/SafeModeServices.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "cleaning/ScheduledCleanSettings.h"
#include "design/Palette.h"
#include "design/ShortcutText.h"
#include "foundation/Defaults.h"
#include "foundation/InstalledServices.h"
#include "mascot/PemmoAppearance.h"
#include "mascot/PemmoMemory.h"
#include "monitor/MenuBarSettings.h"
#include "notch/NotchController.h"
#include "notch/NotchService.h"
#include "notch/NotchSettings.h"
#include "security/AppWatcher.h"
#include "security/AppWatcherService.h"
#include "security/SecuritySettings.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Scrolls the page so that `item` is in view, laid out as it is drawn.
void reveal(QQuickWindow &window, QQuickItem &item)
{
    window.grabWindow(); // lays out what is pending, as a frame does
    // Climbs from the item to the page's scroller by object name. For an item that is not inside
    // the scroller the loop ends at the top and nothing is scrolled.
    for (QQuickItem *p = item.parentItem(); p; p = p->parentItem()) {
        if (p->objectName() == QLatin1String("settingsScroller")) {
            QQuickItem *content = p->property("contentItem").value<QQuickItem *>();
            // Measured against the scrolled content and not the visible part, so the result does
            // not depend on how far the page is scrolled already.
            const qreal y = item.mapToItem(content, QPointF(0, 0)).y();
            // Leaves 120 pixels above the item. An item at y 500 scrolls the page to 380, while
            // one at y 80 would give -40, which is held at 0 so the page is not pulled past its
            // top.
            p->setProperty("contentY", std::max<qreal>(0, y - 120));
            SceneItems::settle();
            window.grabWindow();
            return;
        }
    }
}

} // namespace

// Opens the settings page in the real window, visits every tab and flips each
// switch: a built feature's switch stores its key and makes its service call;
// the switch of a feature this build lacks is dimmed and does nothing.
TEST(SettingsPageTest, EverySwitchOfEveryTabStoresItsKeyAndSwitchesItsService)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    // Not one of the budgets on offer. No row below changes it, and it is checked after the
    // switches.
    defaults.setValue(QStringLiteral("scanIOConcurrency"), 3);

    // The services as this build has them, installed behind their switches:
    // the status item is not built yet (window snapping stands in here), the
    // application watcher does not watch yet. The mascot's rhythm, the
    // updater and the scheduled clean-up are not installed here, so their
    // rows stay disabled.
    QStringList log;
    NotchService realNotch;
    AppWatcherService realWatcher;
    RecordingService statusBar{"statusBar", log, nullptr, true};
    RecordingService notch{"notch", log, &realNotch};
    RecordingService appWatcher{"appWatcher", log, &realWatcher};
    RecordingService windowSnap{"windowSnap", log, nullptr, true};
    RecordingService lidDepth{"lidDepth", log, nullptr, true};
    RecordingService headGuard{"headGuard", log, nullptr, true};
    // The installed pointer refers to this local object, which refers to the recorders above in
    // turn. That is why the guard below has to take it out before they go.
    const SafeModeServices services{notch, appWatcher, windowSnap, lidDepth, headGuard};
    SafeModeServices::install(&services);
    InstalledServices::install({
        {&statusBar, {&MenuBarSettings::menuBarEnabled, false}},
        {&notch, {&NotchSettings::notchEnabled, true}},
        {&appWatcher, {&SecuritySettings::watchUninstalls, true}},
        {&windowSnap, ServiceGate::notInSafeMode()},
    });
    // However the test ends, nothing installed here outlives it: the settings
    // page of a later test would call these services once they are gone.
    const auto uninstall = qScopeGuard([] {
        SafeModeServices::install(nullptr);
        InstalledServices::clear();
        NotchController::shared().stop();
        AppWatcher::shared().stop();
    });

    QmlWarnings warnings;
    // Declared after the guard and so destroyed before it runs: the window and its bindings are
    // gone by the time the services are uninstalled. The warnings object comes first, so that it
    // also hears those made while the window loads.
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    Navigation::shared().navigate(QStringLiteral("settings"));
    SceneItems::settle();
    QQuickItem *root = window->contentItem();
    ASSERT_NE(SceneItems::named(root, QStringLiteral("page_settings")), nullptr);

    // One control to click: where it is, the key it writes, the value expected afterwards and the
    // full list of service calls. A dimmed control is described by an invalid value and an empty
    // list.
    struct Flip
    {
        const char *tab;
        const char *control;
        const char *key; // nullptr: no key (the login item)
        QVariant after;  // invalid: the key and the switch stay as they were
        QStringList calls;
    };
    // The order matters. Rows of a tab stand together, because the tab button is clicked only when
    // the tab changes. The statistics switch comes before the network switch, since its row is
    // dimmed once the network features are off, and safe mode comes last because it disables the
    // notch row. Reduced effects were stored as on above, so their click gives false.
    const Flip flips[] = {
        {"general", "simpleModeSwitch", "simpleMode", true, {}},
        {"general", "launchAtLoginSwitch", nullptr, true, {}},
        {"general", "silentLoginSwitch", "silentLoginLaunch", false, {}},
        {"appearance", "reducedEffectsSwitch", "reducedEffects", false, {}},
        {"pemmo", "pemmoWisdomSwitch", "pemmoWisdom", {}, {}},
        {"pemmo", "pemmoLookByTimeSwitch", "pemmoLookByTime", {}, {}},
        {"pemmo", "pemmoCompanionSwitch", "pemmoCompanion", false, {}},
        {"menuBar", "menuBarSwitch", "menuBarEnabled", {}, {}},
        {"menuBar", "notchSwitch", "notchEnabled", false, {"notch.stop"}},
        {"shortcuts", "snapTriggerPicker", "windowSnapTrigger", QStringLiteral("rightOption"), {}},
        {"automation", "diskAlertSwitch", "diskAlertEnabled", {}, {}},
        {"automation", "watchSwitch", "watchUninstalls", false, {"appWatcher.stop"}},
        {"automation", "autoCleanSwitch", "autoCleanEnabled", {}, {}},
        // This system has no on-device model: its switch is dimmed.
        {"privacy", "onDeviceSwitch", "onDeviceModel", {}, {}},
        {"privacy", "statsSwitch", "anonymousStats", false, {}},
        {"privacy", "networkSwitch", "networkFeatures", false, {}},
        {"privacy", "autoUpdateSwitch", "autoUpdateCheck", {}, {}},
        {"privacy", "autoDownloadSwitch", "autoUpdateDownload", {}, {}},
        {"advanced",
         "safeModeSwitch",
         "safeMode",
         true,
         {"notch.stop", "appWatcher.stop", "windowSnap.stop", "lidDepth.stop", "headGuard.stop"}},
    };
    QString shownTab;
    for (const Flip &flip : flips) {
        SCOPED_TRACE(flip.control);
        const QString tab = QString::fromLatin1(flip.tab);
        if (tab != shownTab) {
            QQuickItem *button = SceneItems::named(root, QStringLiteral("settingsTabButton_") + tab);
            ASSERT_NE(button, nullptr);
            reveal(*window, *button);
            SceneItems::click(window, *button);
            // A click on a tab is stored as well, so the page would open there next time.
            EXPECT_EQ(defaults.value(QStringLiteral("settingsTab")), tab);
            ASSERT_NE(SceneItems::named(root, QStringLiteral("settingsTab_") + tab), nullptr);
            shownTab = tab;
        }
        // A QPointer because the click may destroy the item: when the content is built again this
        // becomes null instead of dangling, and the code below looks the control up once more.
        QPointer<QQuickItem> control = SceneItems::named(root, QString::fromLatin1(flip.control));
        ASSERT_NE(control, nullptr);
        const QVariant before = flip.key ? defaults.value(QString::fromLatin1(flip.key)) : QVariant();
        const bool checkedBefore = control->property("checked").toBool();
        // Cleared right before the click, so calls made by opening the tab or by earlier rows are
        // not charged to this control.
        log.clear();
        reveal(*window, *control);
        SceneItems::click(window, *control);
        if (flip.key) {
            // For a dimmed control the stored value before the click is also the expected one
            // after it. For the watch switch the row itself says false.
            const QVariant expected = flip.after.isValid() ? flip.after : before;
            EXPECT_EQ(defaults.value(QString::fromLatin1(flip.key)), expected);
        }
        EXPECT_EQ(log, flip.calls);
        // A switch the user can operate shows its new state; one whose
        // feature is missing stays as it was.
        // Simple mode, like the language, theme and text size, builds the
        // window's content again: the page then shows the switch afresh.
        if (control.isNull()) {
            SceneItems::settle();
            control = SceneItems::named(root, QString::fromLatin1(flip.control));
            ASSERT_FALSE(control.isNull());
        }
        // The checked state is compared for switches only. The snap trigger picker is the one
        // control in the table whose name ends otherwise, and its stored key was checked above.
        if (QString::fromLatin1(flip.control).endsWith(QLatin1String("Switch"))) {
            EXPECT_EQ(control->property("checked").toBool(), flip.after.isValid() ? !checkedBefore : checkedBefore);
        }
    }

    // Safe mode on: the notch row cannot be operated.
    reveal(*window, *SceneItems::named(root, QStringLiteral("settingsTabButton_menuBar")));
    SceneItems::click(window, *SceneItems::named(root, QStringLiteral("settingsTabButton_menuBar")));
    QQuickItem *notchSwitch = SceneItems::named(root, QStringLiteral("notchSwitch"));
    ASSERT_NE(notchSwitch, nullptr);
    EXPECT_FALSE(notchSwitch->isEnabled());

    // With the network features off and safe mode on, every dimmed row says
    // why, in the page's language: the notch's (safe mode), the usage
    // statistics' (the network), the updater's and the menu bar's (not
    // installed here), the on-device model's (not on this system).
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        SceneItems::settle();
        // A change of language builds the content again, so the buttons are looked up from the
        // window's present content and not through older pointers.
        root = window->contentItem();
        // Keyed by the row's title, so a row met more than once during the walk counts once. A new
        // map for each language keeps the two sets of titles apart.
        QMap<QString, QString> reasons;
        for (const char *tab : {"menuBar", "privacy"}) {
            QQuickItem *button = SceneItems::named(root, QStringLiteral("settingsTabButton_") + QLatin1String(tab));
            ASSERT_NE(button, nullptr);
            SceneItems::click(window, *button);
            // The function never reports a match, so the search passes over the whole tree and
            // serves as a plain walk.
            SceneItems::find(root, [&reasons](const QQuickItem &item) {
                // The property is looked for by name first. Reading a property that an item lacks
                // gives an invalid value, which converts to false, so without this check every
                // ordinary item would be taken for a dimmed row.
                if (item.metaObject()->indexOfProperty("operable") >= 0 && item.isVisible()
                    && !item.property("operable").toBool())
                    reasons.insert(item.property("title").toString(), item.property("reason").toString());
                return false;
            });
        }
        SCOPED_TRACE(lang);
        EXPECT_EQ(reasons.size(), 7) << QStringList(reasons.keys()).join(", ").toStdString();
        for (auto it = reasons.cbegin(); it != reasons.cend(); ++it) {
            EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
            // Checks the language in both directions: a reason must contain a Chinese character on
            // the Chinese page and none on the English one, so a text left untranslated on either
            // side is caught.
            EXPECT_EQ(it.value().contains(QRegularExpression(QStringLiteral("\\p{Han}"))), lang == std::string("zh"))
                << it.key().toStdString() << ": " << it.value().toStdString();
        }
    }
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    SceneItems::settle();
    root = window->contentItem();

    // A stored budget of 3 selects none of 2, 4 and 6.
    reveal(*window, *SceneItems::named(root, QStringLiteral("settingsTabButton_advanced")));
    SceneItems::click(window, *SceneItems::named(root, QStringLiteral("settingsTabButton_advanced")));
    QQuickItem *budget = SceneItems::named(root, QStringLiteral("budgetPicker"));
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(budget->property("currentIndex").toInt(), -1);

    // Writing the tab from elsewhere switches the open page.
    defaults.setValue(QStringLiteral("settingsTab"), QStringLiteral("pemmo"));
    SceneItems::settle();
    EXPECT_NE(SceneItems::named(root, QStringLiteral("settingsTab_pemmo")), nullptr);

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();

    // The next test in this process gets the same navigation and store. Leaving the page first and
    // emptying the store afterwards keeps the settings page from reacting to the reset.
    Navigation::shared().navigate(QStringLiteral("dashboard"));
    SceneItems::settle();
    Defaults::useMemoryBackend();
}

// The shortcuts tab's footer names the window's quick search key as the
// View menu binds it and as this system writes it, in both languages.
TEST(SettingsPageTest, TheShortcutsFooterNamesTheWindowsSearchKey)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("settingsTab"), QStringLiteral("shortcuts"));

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    // The expected text comes from the same helper that writes shortcuts for this system, so the
    // test does not depend on how the platform spells its modifier keys.
    const QString key = ShortcutText::of(QStringLiteral("Ctrl+K"));
    ASSERT_FALSE(key.isEmpty());
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        // Goes away and comes back, so that the page is opened anew under the language just
        // stored.
        Navigation::shared().navigate(QStringLiteral("dashboard"));
        SceneItems::settle();
        Navigation::shared().navigate(QStringLiteral("settings"));
        SceneItems::settle();
        QQuickItem *tab = SceneItems::named(window->contentItem(), QStringLiteral("settingsTab_shortcuts"));
        ASSERT_NE(tab, nullptr);
        QStringList footers;
        // Collects the text of every item that has a footer property and a non-empty value in it.
        // Returning false keeps the search going to the end, so a second footer would be noticed
        // by the count below.
        SceneItems::find(tab, [&footers](const QQuickItem &item) {
            if (item.metaObject()->indexOfProperty("footer") >= 0 && !item.property("footer").toString().isEmpty())
                footers << item.property("footer").toString();
            return false;
        });
        ASSERT_EQ(footers.size(), 1) << footers.join('\n').toStdString();
        EXPECT_TRUE(footers.first().contains(key)) << footers.first().toStdString();
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();

    Navigation::shared().navigate(QStringLiteral("dashboard"));
    SceneItems::settle();
    Defaults::useMemoryBackend();
}

// The group for old backups is shown while an application lies in the backup folder and disappears
// with the last one. Deleting goes through the chosen deletion mode, so here the backup ends up in
// the Trash.
TEST(SettingsPageTest, OldSlimmingBackupsShowWhileThereAreAny)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    // Stored explicitly because the end of the test looks for the backup in the Trash.
    defaults.setValue(QStringLiteral("deleteMode"), QStringLiteral("trash"));
    defaults.setValue(QStringLiteral("settingsTab"), QStringLiteral("advanced"));
    const QString backup = home.makeFile(
        QStringLiteral("Library/Application Support/Dravelin/Backups/WeChat.app/Contents/Info.plist"), 64);
    // A plain file beside the backup. It stays where it is, so the group can disappear at the end
    // only if files like this one are not counted as backups.
    home.makeFile(QStringLiteral("Library/Application Support/Dravelin/Backups/notes.txt"), 8);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    Navigation::shared().navigate(QStringLiteral("settings"));
    SceneItems::settle();
    QQuickItem *root = window->contentItem();

    for (const char *lang : {"zh", "en"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        SceneItems::settle();
        // Taken again after each change of language. The last value, from the English round, is
        // the one the clicks after the loop use.
        root = window->contentItem();
        QQuickItem *group = SceneItems::named(root, QStringLiteral("oldBackupsGroup"));
        ASSERT_NE(group, nullptr) << lang;
        reveal(*window, *group);
        SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("settings-backups")),
                                QString::fromLatin1(lang));
    }
    // Only the application is a backup; its line shows its name.
    ASSERT_NE(SceneItems::findItem(root, QStringLiteral("WeChat")), nullptr);
    SceneItems::click(window, root, QStringLiteral("deleteBackupButton"));
    // Deleting goes on after the click, so the test waits for the group to leave the scene before
    // it looks at the disk.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return SceneItems::named(root, QStringLiteral("oldBackupsGroup")) == nullptr; }, 10000));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(backup).dir().path()));
    // The whole application folder has moved with its inner structure intact, so the same file is
    // found under its old relative path.
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".Trash/WeChat.app/Contents/Info.plist"))));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();

    Navigation::shared().navigate(QStringLiteral("dashboard"));
    SceneItems::settle();
    Defaults::useMemoryBackend();
}

// The pop-up list of the measurement budget: the highlighted row's text reads
// on the row in every theme (it was dark on dark in the dark themes).
TEST(SettingsPageTest, ThePickersHighlightedRowReadsInEveryTheme)
{
    // The stock controls in the style the program chooses (main.cpp). It
    // takes effect when this test is the process's first to load controls,
    // as it is when run on its own.
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("settingsTab"), QStringLiteral("advanced"));

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    Navigation::shared().navigate(QStringLiteral("settings"));
    SceneItems::settle();
    // A new theme builds the page again: everything is looked up per theme.
    for (const char *theme : {"pemmo", "cocoa", "mist", "matcha", "night"}) {
        defaults.setValue(QStringLiteral("theme"), QString::fromLatin1(theme));
        SceneItems::settle();
        QQuickItem *budget = SceneItems::named(window->contentItem(), QStringLiteral("budgetPicker"));
        ASSERT_NE(budget, nullptr) << theme;
        // The pop-up and its parts are reached through properties and by invoking methods by name,
        // as this test knows them only as general objects and items.
        QObject *popup = budget->property("popup").value<QObject *>();
        ASSERT_NE(popup, nullptr) << theme;
        QMetaObject::invokeMethod(popup, "open");
        SceneItems::settle();
        QQuickItem *list = popup->property("contentItem").value<QQuickItem *>();
        ASSERT_NE(list, nullptr) << theme;
        // Asks for the highlighted property as well as the text, because a label inside the row
        // may carry the same "2" without being the row.
        QQuickItem *row = SceneItems::find(list, [](const QQuickItem &item) {
            return item.metaObject()->indexOfProperty("highlighted") >= 0
                   && item.property("text") == QStringLiteral("2");
        });
        ASSERT_NE(row, nullptr) << theme;
        // Set by hand, so the check does not depend on a pointer position or on which budget is
        // stored.
        row->setProperty("highlighted", true);
        SceneItems::settle();
        QQuickItem *text = row->property("contentItem").value<QQuickItem *>();
        QQuickItem *fill = row->property("background").value<QQuickItem *>();
        QQuickItem *ground = popup->property("background").value<QQuickItem *>();
        ASSERT_TRUE(text && fill && ground) << theme;
        // A hidden background would still have a colour, and the contrast would then be worked out
        // against something nobody sees.
        ASSERT_TRUE(fill->isVisible()) << theme;
        // Colours may be partly transparent, so they are laid over one another in drawing order:
        // the pop-up's background over black, the row's fill over that, and the text over the
        // result. Both values compared are then solid colours. Where the fill is opaque, the
        // layers beneath it no longer count.
        const QColor under = Palette::over(fill->property("color").value<QColor>(),
                                           Palette::over(ground->property("color").value<QColor>(), Qt::black));
        const QColor ink = Palette::over(text->property("color").value<QColor>(), under);
        EXPECT_GE(Palette::contrastRatio(ink, under), Palette::kTextContrast)
            << theme << ": " << ink.name().toStdString() << " on " << under.name().toStdString();
        // Closed before the next theme is stored, as that builds the page again and replaces the
        // picker this pop-up belongs to.
        QMetaObject::invokeMethod(popup, "close");
        SceneItems::settle();
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();

    Navigation::shared().navigate(QStringLiteral("dashboard"));
    SceneItems::settle();
    Defaults::useMemoryBackend();
}

// At every text size, in both languages and in the narrowest window, every
// settings tab lies whole inside the window where a click reaches it, a click
// opens it, and the labels of its segmented pickers read whole.
TEST(SettingsPageTest, EveryTabCanBeReachedAtEveryTextSize)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    // The width is the narrow case the test is about. The picture further down is saved only if
    // the window really has this width.
    window->resize(940, 760);
    Navigation::shared().navigate(QStringLiteral("settings"));
    const QStringList tabs = {"general",   "appearance", "pemmo",   "menuBar",
                              "shortcuts", "automation", "privacy", "advanced"};
    for (const char *lang : {"en", "zh"}) {
        for (const double scale : {1.0, 1.2, 1.4}) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(scale));
            defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
            defaults.setValue(QStringLiteral("textScale"), scale);
            // The round before ended on the last tab. Starting from the first one again gives
            // every round the same layout to measure.
            defaults.setValue(QStringLiteral("settingsTab"), QStringLiteral("general"));
            SceneItems::settle();
            window->grabWindow();
            QQuickItem *root = window->contentItem();
            QQuickItem *scroller = SceneItems::named(root, QStringLiteral("settingsScroller"));
            ASSERT_NE(scroller, nullptr);
            // The scroller's visible area in scene coordinates. The buttons are converted to the
            // same coordinates below, so the two can be compared directly, and contains() holds
            // only if a button lies inside with all its edges.
            const QRectF visible = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
            for (const QString &tab : tabs) {
                QQuickItem *button = SceneItems::named(root, QStringLiteral("settingsTabButton_") + tab);
                ASSERT_NE(button, nullptr) << tab.toStdString();
                const QRectF r = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
                EXPECT_TRUE(visible.contains(r)) << tab.toStdString() << " at x " << r.x() << " width " << r.width()
                                                 << " in a view " << visible.width() << " wide";
            }
            if (scale == 1.4 && window->width() == 940) {
                const QString name = QStringLiteral("scale-1.4-narrow-") + QString::fromLatin1(lang);
                SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("settings-tabs")), name);
            }
            // A second pass, after all buttons have been measured, because a click changes the
            // page. The buttons are clicked without scrolling to them first, which is what the
            // measured positions are meant to allow.
            for (const QString &tab : tabs) {
                SceneItems::click(window, *SceneItems::named(root, QStringLiteral("settingsTabButton_") + tab));
                EXPECT_EQ(defaults.value(QStringLiteral("settingsTab")), tab);
                // Draws a frame so that the labels of the tab just opened are laid out before
                // their truncated state is read.
                window->grabWindow();
                SceneItems::find(root, [&tab](const QQuickItem &item) {
                    // Pickers are recognised by the object name of their labels. Hidden labels are
                    // left out, as only what the user can see has to read whole.
                    if (item.objectName() == QLatin1String("segmentLabel") && item.isVisible()) {
                        EXPECT_FALSE(item.property("truncated").toBool())
                            << tab.toStdString() << ": " << item.property("text").toString().toStdString();
                    }
                    return false;
                });
            }
        }
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();

    Navigation::shared().navigate(QStringLiteral("dashboard"));
    SceneItems::settle();
    Defaults::useMemoryBackend();
}

// The scheduled clean-up's categories read whole at every text size and
// width, in both languages: a title too long for its column wraps.
TEST(SettingsPageTest, TheScheduledCleanUpsCategoriesReadWhole)
{
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("autoCleanEnabled"), true);
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        // Made directly and handed to the view, so no installed service is needed. It is declared
        // before the harness and therefore outlives the view that uses it. Both are new for each
        // language.
        ScheduledCleanSettings section(true, {});
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Cleaning"), QStringLiteral("ScheduledCleanSection"),
                                        {{QStringLiteral("section"), QVariant::fromValue(&section)}}, QSize(640, 400));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        for (const double scale : {1.0, 1.15, 1.3, 1.4}) {
            defaults.setValue(QStringLiteral("textScale"), scale);
            // Widths from 480 to 880 in steps of 40 make 11 layouts at each of the four text
            // sizes, or 44 for each language. Small steps matter because a title may fit at both
            // ends of the range and still be cut at a width in between.
            for (int width = 480; width <= 880; width += 40) {
                harness.window()->setWidth(width);
                SceneItems::settle();
                for (const QVariant &choice : section.choices()) {
                    const QString id = choice.toMap().value(QStringLiteral("id")).toString();
                    SCOPED_TRACE(testing::Message() << lang << " " << scale << " " << width << " " << id.toStdString());
                    const QQuickItem *title = SceneItems::named(view, QStringLiteral("autoCategoryTitle_") + id);
                    ASSERT_NE(title, nullptr);
                    EXPECT_FALSE(title->property("truncated").toBool());
                    // Not being truncated is not enough, since a word that cannot wrap may run out
                    // of its column without being shortened. Half a pixel is allowed for rounding:
                    // in a column 120 wide a text of 120.4 passes and one of 121 does not.
                    EXPECT_LE(title->property("contentWidth").toReal(), title->width() + 0.5);
                }
            }
        }
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    Defaults::useMemoryBackend();
}

// The mascot's tab: the profile card at four affinities in both languages
// (one picture of the page each, and the four cards stacked in
// settings/<lang>/mascot.png), and its collection's shortcut opening a page.
TEST(SettingsPageTest, TheMascotTabShowsTheProfileCard)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("settingsTab"), QStringLiteral("pemmo"));

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    ShellWiring::connectShared();
    // Leaves the page and opens it again, so the card is made from the present state, and returns
    // the new card, or null if there is none. A card returned earlier must not be used after
    // another call.
    const auto showCard = [&] {
        Navigation::shared().navigate(QStringLiteral("dashboard"));
        SceneItems::settle();
        Navigation::shared().navigate(QStringLiteral("settings"));
        SceneItems::settle();
        return SceneItems::named(window->contentItem(), QStringLiteral("pemmoProfileCard"));
    };
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString folder = SceneItems::screensDir(QStringLiteral("settings/") + QString::fromLatin1(lang));
        QList<QImage> cards;
        for (const qint64 affinity : {0, 29, 120, 300}) {
            // Starts every affinity from no stored memory. For 0 nothing is saved afterwards, so
            // that card shows a mascot without any record; the other values start as a first
            // meeting and have only the affinity replaced.
            defaults.remove(QLatin1String(PemmoMemory::key));
            if (affinity > 0) {
                PemmoMemory stored = PemmoMemory::firstMeeting(QDateTime::currentDateTime());
                stored.affinity = affinity;
                PemmoMemory::save(stored);
            }
            // The appearance object is shared and outlasts a round, so it is refreshed after the
            // memory has been stored and before the card is shown.
            PemmoAppearance::shared().refresh(QDateTime::currentDateTime());
            QQuickItem *card = showCard();
            ASSERT_NE(card, nullptr);
            QQuickItem *line = SceneItems::named(card, QStringLiteral("profileAffinity"));
            ASSERT_NE(line, nullptr);
            EXPECT_TRUE(line->property("text").toString().contains(QString::number(affinity)));
            const QImage page = window->grabWindow();
            ASSERT_FALSE(page.isNull());
            EXPECT_TRUE(page.save(folder + QStringLiteral("/mascot-affinity-%1.png").arg(affinity)));
            // The card's place is in scene units while the picture is in device pixels. At a ratio
            // of 2, a card at (100, 50) of 300 by 200 is cut out from (200, 100) at 600 by 400.
            // Rounding outwards to whole pixels keeps the card's edges.
            const QRectF at = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            const qreal ratio = page.devicePixelRatio();
            cards << page.copy(QRectF(at.topLeft() * ratio, at.size() * ratio).toAlignedRect());
        }
        // Sized by the first card, four cards high. Each card is drawn at its index times that
        // height, so with cards 200 high the third one starts at 400.
        QImage stack(cards.first().width(), cards.first().height() * int(cards.size()), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is cleared before anything is painted.
        stack.fill(Qt::transparent);
        QPainter painter(&stack);
        for (int i = 0; i < cards.size(); ++i)
            painter.drawImage(0, i * cards.first().height(), cards[i]);
        // Painting has to be finished before the picture is saved.
        painter.end();
        EXPECT_TRUE(stack.save(folder + QStringLiteral("/mascot.png")));
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();

    // "Flavors" opens the collection; a locked card's shortcut opens its page.
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    // Fetched again because the language has just changed and the cards of the loop belong to
    // pages that have been left.
    QQuickItem *card = showCard();
    ASSERT_NE(card, nullptr);
    SceneItems::click(window, *SceneItems::named(card, QStringLiteral("profileFlavors")));
    // Searched from the window's content and not from the card, as the collection opens outside
    // it.
    QQuickItem *find = SceneItems::named(window->contentItem(), QStringLiteral("findIt_chat"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->property("text").toString(), QStringLiteral("Find it in Chat Files"));
    SceneItems::click(window, *find);
    // The shortcut has to lead to the page its text names, so both the label and the page reached
    // are checked.
    EXPECT_EQ(Navigation::shared().visiblePage().rawValue(), QStringLiteral("chatFiles"));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();

    Navigation::shared().navigate(QStringLiteral("dashboard"));
    SceneItems::settle();
    Defaults::useMemoryBackend();
}
