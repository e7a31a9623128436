// The Finder-menu page in each status, in both languages, and its switch
// pressed the way a person would.
#include "app/FinderMenu.h"
#include "foundation/Defaults.h"
#include "platform/desktop/Workspace.h"
#include "support/FakeTools.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Accepts each request and only notes its address, so pressing the switch opens no settings window
// on the host and the test can compare what was asked for.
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

    const QString folder = SceneItems::screensDir(QStringLiteral("finderMenu"));
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        ViewHarness harness;
        // Without a reading of its own, the view keeps the statuses that the loop below sets by
        // hand.
        QQuickItem *view = harness.load(QStringLiteral("Vesk.App"), QStringLiteral("FinderMenuView"),
                                        {{QStringLiteral("readOnAppear"), false}});
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        QQuickWindow *window = harness.window();
        auto *menu = view->property("menu").value<FinderMenuModel *>();
        ASSERT_NE(menu, nullptr);
        // The press of the switch below then has no delay to sit out.
        menu->setSettleDelay(0);

        // No status means that nothing has been read yet, which the page draws as checking. The
        // names go into the pictures' names, such as "checking-en".
        const QList<std::pair<const char *, std::optional<FinderMenu::Status>>> states = {
            {"checking", std::nullopt},
            {"enabled", FinderMenu::Status::enabled},
            {"disabled", FinderMenu::Status::disabled},
            {"missing", FinderMenu::Status::missing},
        };
        for (const auto &[name, status] : states) {
            // The list ends with "missing", so the switch pressed after the loop starts from there
            // and means turning on.
            menu->setStatus(status);
            SceneItems::savePicture(window, folder,
                                    QString::fromLatin1(name) + QLatin1Char('-') + QString::fromLatin1(lang));
        }

        // Turning on without a registry: the card shows what was read back
        // and the Extensions settings are asked for.
        workspace.opened.clear();
        SceneItems::click(window, window->contentItem(), QStringLiteral("finderMenuSwitch"));
        // The switch works in the background; the status and the opened addresses are final only
        // once working is over.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->working(); }, 30000));
        EXPECT_EQ(menu->statusName(), QStringLiteral("missing"));
        // The record was emptied before the click, so this also proves that the settings were
        // asked for just once.
        EXPECT_EQ(workspace.opened,
                  QStringList{QStringLiteral("x-apple.systempreferences:com.apple.ExtensionsPreferences")});
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    // The hook points to a local object, so it is cleared before that object goes.
    platform::Workspace::install(nullptr);
    defaults.remove(QStringLiteral("language"));
}
