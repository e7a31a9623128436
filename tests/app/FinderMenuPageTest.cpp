// The Finder-menu page in each status, in both languages, and its switch
// pressed the way a person would.
#include "app/FinderMenu.h"
#include "foundation/Defaults.h"
#include "platform/Workspace.h"
#include "support/FakeTools.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QuietWorkspace : public platform::Workspace
{
public:
    bool openURL(const QUrl &url) const override
    {
        opened << url.toString();
        return true;
    }
    mutable QStringList opened;
};

} // namespace

TEST(FinderMenuPage, EveryStatusInBothLanguages)
{
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    FakeTools tools; // no registry tool: a reading says "missing"
    QuietWorkspace workspace;
    platform::Workspace::install(&workspace);

    QmlWarnings warnings;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Window
        import Vesk.Design
        import Vesk.App
        Window {
            width: 900; height: 620; visible: true
            color: Theme.palette.background
            property alias view: view
            FinderMenuView { id: view; anchors.fill: parent; readOnAppear: false }
        })", QUrl(QStringLiteral("qrc:/test/FinderMenuPageTest.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();

    const QString folder = SceneItems::screensDir(QStringLiteral("finderMenu"));
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        std::unique_ptr<QObject> root(component.create());
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        auto *view = root->property("view").value<QQuickItem *>();
        auto *menu = view->property("menu").value<FinderMenuModel *>();
        ASSERT_NE(menu, nullptr);
        menu->setSettleDelay(0);

        const QList<std::pair<const char *, std::optional<FinderMenu::Status>>> states = {
            {"checking", std::nullopt},
            {"enabled", FinderMenu::Status::enabled},
            {"disabled", FinderMenu::Status::disabled},
            {"missing", FinderMenu::Status::missing},
        };
        for (const auto &[name, status] : states) {
            menu->setStatus(status);
            SceneItems::savePicture(window, folder, QString::fromLatin1(name) + QLatin1Char('-') + QString::fromLatin1(lang));
        }

        // Turning on without a registry: the card shows what was read back
        // and the Extensions settings are asked for.
        workspace.opened.clear();
        SceneItems::click(window, window->contentItem(), QStringLiteral("finderMenuSwitch"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->working(); }, 20000));
        EXPECT_EQ(menu->statusName(), QStringLiteral("missing"));
        EXPECT_EQ(workspace.opened, QStringList{QStringLiteral("x-apple.systempreferences:com.apple.ExtensionsPreferences")});
    }
    platform::Workspace::install(nullptr);
    defaults.remove(QStringLiteral("language"));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
