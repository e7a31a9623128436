#include "app/AdminPrompt.h"
#include "app/AppEngine.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/WindowState.h"
#include "app/Page.h"
#include "app/SettingsTab.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "support/FakeSystemStatus.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString screensDir()
{
    const QString fromEnv = qEnvironmentVariable("VESK_SCREENS_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VESK_SCREENS_DIR) : fromEnv;
}

// Shows a page the way the sidebar, the sub-tabs and the toolbox reach it.
void show(Navigation &navigation, Page page)
{
    if (page.section() || page == Page::system)
        navigation.navigate(page);
    else
        navigation.setPage(page);
}

QString expectedView(Page page)
{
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
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    // Pictures of the settled views, not of their entrances.
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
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
    int saved = 0;
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString folder = screensDir() + QStringLiteral("/pages/") + QString::fromLatin1(lang);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (Page page : Page::allCases()) {
            show(navigation, page);
            settle();
            // The detail column shows the page's section, toolbox or own page.
            QQuickItem *host = SceneItems::named(window->contentItem(), QStringLiteral("pageHost"));
            ASSERT_NE(host, nullptr);
            ASSERT_EQ(host->childItems().size(), 1);
            QQuickItem *view = host->childItems().first();
            EXPECT_EQ(view->objectName(), expectedView(page)) << page.rawValue().toStdString();
            // A section shows the child page that was asked for, also when it
            // was already showing another child.
            if (view->objectName().startsWith(QLatin1String("section_")) && !page.isSection()) {
                EXPECT_EQ(view->property("child").toString(), page.rawValue());
            }
            const QImage image = window->grabWindow();
            ASSERT_FALSE(image.isNull()) << page.rawValue().toStdString();
            EXPECT_TRUE(image.save(folder + u'/' + page.rawValue() + QStringLiteral(".png")));
            ++saved;
            EXPECT_TRUE(warnings.messages().isEmpty())
                << lang << " " << page.rawValue().toStdString() << ": " << warnings.messages().join('\n').toStdString();
            warnings.clear();
        }
    }
    EXPECT_EQ(saved, 2 * Page::count);

    // Every settings tab in both languages.
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString folder = screensDir() + QStringLiteral("/settings/") + QString::fromLatin1(lang);
        ASSERT_TRUE(QDir().mkpath(folder));
        navigation.navigate(Page::settings);
        for (const SettingsTab tab : SettingsTab::allCases()) {
            defaults.setValue(QStringLiteral("settingsTab"), tab.rawValue());
            settle();
            EXPECT_NE(SceneItems::named(window->contentItem(), QStringLiteral("settingsTab_") + tab.rawValue()), nullptr);
            EXPECT_TRUE(window->grabWindow().save(folder + u'/' + tab.rawValue() + QStringLiteral(".png")));
            EXPECT_TRUE(warnings.messages().isEmpty())
                << lang << " settings " << tab.rawValue().toStdString() << ": " << warnings.messages().join('\n').toStdString();
            warnings.clear();
        }
    }
    defaults.remove(QStringLiteral("settingsTab"));

    // The window in its other forms: icon-only, simple mode, the largest text,
    // a dark theme, a toast, the first-run sheet and the administrator prompt.
    struct Variant
    {
        const char *name;
        QVariantMap settings;
        Page page;
    };
    const Variant variants[] = {
        {"compact", {{"sidebarCompact", true}}, Page::security},
        {"simple", {{"simpleMode", true}}, Page::journal},
        {"simple-compact", {{"simpleMode", true}, {"sidebarCompact", true}}, Page::journal},
        {"scale-1.4", {{"textScale", 1.4}}, Page::largeFiles},
        {"scale-1.4-simple", {{"textScale", 1.4}, {"simpleMode", true}}, Page::machine},
        {"night", {{"theme", QStringLiteral("night")}}, Page::junk},
        {"toast", {}, Page::uninstaller},
        {"permissions", {{"permissionsOnboarded", false}}, Page::dashboard},
        {"admin-prompt", {}, Page::junk},
    };
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString folder = screensDir() + QStringLiteral("/window/") + QString::fromLatin1(lang);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const Variant &v : variants) {
            for (auto it = v.settings.begin(); it != v.settings.end(); ++it)
                defaults.setValue(it.key(), it.value());
            show(navigation, v.page);
            if (QLatin1String(v.name) == QLatin1String("toast")) {
                Toast toast;
                toast.title = QStringLiteral("Moved 12 items to the Trash");
                toast.detail = QStringLiteral("Space comes back once the Trash is emptied");
                toast.symbol = QStringLiteral("checkmark.circle.fill");
                messages.setToast(toast);
            }
            if (QLatin1String(v.name) == QLatin1String("permissions"))
                windowState.setShowPermissions(true);
            if (QLatin1String(v.name) == QLatin1String("admin-prompt")) {
                platform::AdminRequest request;
                request.itemCount = 2;
                request.reason = Lang::pick("这些项目属于系统或其他用户，你的账户无权把它们移到废纸篓。",
                                            "These items belong to the system or another user, so your account may "
                                            "not move them to the Trash.");
                AdminPrompt::shared().ask(request);
            }
            settle();
            EXPECT_TRUE(window->grabWindow().save(folder + u'/' + QString::fromLatin1(v.name) + QStringLiteral(".png")));
            EXPECT_TRUE(warnings.messages().isEmpty())
                << lang << " " << v.name << ": " << warnings.messages().join('\n').toStdString();
            warnings.clear();
            for (auto it = v.settings.begin(); it != v.settings.end(); ++it)
                defaults.remove(it.key());
            defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
            windowState.setShowPermissions(false);
            messages.setToast(std::nullopt);
            if (AdminPrompt::shared().isOpen()) {
                const QString title = AdminPrompt::shared().title();
                EXPECT_NE(SceneItems::find(window->contentItem(),
                                           [&](const QQuickItem &item) { return item.property("text") == title; }),
                          nullptr);
                AdminPrompt::shared().reply(false);
            }
        }
    }
    navigation.navigate(Page::dashboard);
    defaults.remove(QStringLiteral("language"));
    defaults.remove(QStringLiteral("reducedEffects"));
}
