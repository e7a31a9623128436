/*
 * Drives the widgets' settings row and the desktop panels through real QML scenes, checks their
 * state and saves a picture of each stage. The first test runs a controller over fake desktop and
 * window lists, so what it adds shows up in the row's button text and menu. The second opens
 * panels on a QuickWidgetDesktop and reads back their size and origin. Both switch the shared
 * language setting, and finish by requiring that the harness collected no QML warnings.
 */
#include "foundation/Defaults.h"
#include "support/FakeWidgetDesktop.h"
#include "support/FakeWindowList.h"
#include "support/Printers.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"
#include "widgets/DesktopWidgetController.h"
#include "widgets/QuickWidgetDesktop.h"
#include "widgets/WidgetsSettingsSection.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace {

// Both tests save here, so their picture names must differ: one uses the settings_row_ prefix, the
// other panel_.
QString folder()
{
    return SceneItems::screensDir(QStringLiteral("widgets"));
}

} // namespace

TEST(WidgetsViewTest, TheSettingsRowCountsTheWidgetsAndOffersArrangeAndRemoveAll)
{
    FakeWindowList windows;
    FakeWidgetDesktop desktop;
    DesktopWidgetController controller(desktop, windows);
    // The view gets this object as a plain pointer. The harness is declared after it and so is
    // destroyed first, while section and controller still exist.
    WidgetsSettingsSection section(controller);
    ViewHarness harness;
    QQuickItem *view =
        harness.load("Vesk.Widgets", "WidgetsSection", {{"section", QVariant::fromValue(&section)}}, QSize(640, 260));
    ASSERT_TRUE(view) << harness.errors().toStdString();
    QQuickWindow *window = harness.window();

    QQuickItem *button = SceneItems::named(view, "desktopWidgetsMenuButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Add"));
    SceneItems::click(window, *button);
    // With nothing placed, the click must not bring up the arrange entry.
    EXPECT_FALSE(SceneItems::named(window->contentItem(), "desktopWidgetsArrange"));
    SceneItems::savePicture(window, folder(), "settings_row_empty");

    controller.add(WidgetSize::small, std::nullopt, WidgetStyle::glass);
    controller.add(WidgetSize::large, std::nullopt, WidgetStyle::tinted);
    SceneItems::settle();
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("2 placed"));
    // A change of language builds the page anew: each picture loads its own.
    for (const char *lang : {"zh", "en"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        view = harness.load("Vesk.Widgets", "WidgetsSection", {{"section", QVariant::fromValue(&section)}},
                            QSize(640, 260));
        ASSERT_TRUE(view);
        window = harness.window();
        SceneItems::click(window, view, "desktopWidgetsMenuButton");
        ASSERT_TRUE(SceneItems::named(window->contentItem(), "desktopWidgetsArrange"));
        SceneItems::savePicture(window, folder(), QStringLiteral("settings_row_menu_%1").arg(lang));
    }
    // Looked up afresh, because button belongs to the page loaded before the loop.
    EXPECT_EQ(SceneItems::named(view, "desktopWidgetsMenuButton")->property("text").toString(),
              QStringLiteral("2 placed"));

    SceneItems::click(window, window->contentItem(), "desktopWidgetsRemoveAll");
    EXPECT_EQ(controller.count(), 0);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(WidgetsViewTest, PanelsShowTheirCardFullColourOrMuted)
{
    // Declared before the desktop, so it outlives the panels.
    ViewHarness harness; // catches the panels' QML warnings
    QuickWidgetDesktop desktop;
    const DesktopWidgetConfig glass{QUuid::createUuid(), WidgetSize::small, WidgetStyle::glass, {100, 100}, {}, {}};
    const DesktopWidgetConfig tinted{QUuid::createUuid(), WidgetSize::medium, WidgetStyle::tinted, {300, 100}, {},
                                     WidgetKind::advice};
    for (const char *lang : {"zh", "en"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        for (bool full : {true, false}) {
            desktop.setLook(full, false);
            for (const DesktopWidgetConfig &config : {glass, tinted}) {
                // The same two ids are opened again in each of the four language and look passes,
                // giving eight pictures, each with its own name.
                desktop.open(config);
                QQuickWindow *window = desktop.window(config.id);
                ASSERT_TRUE(window);
                EXPECT_EQ(window->size(), WidgetSizes::windowSize(config.size).toSize());
                // The window stands where the origin says, y counted from the bottom.
                EXPECT_EQ(desktop.origin(config.id), config.origin);
                SceneItems::savePicture(window, folder(),
                                        QStringLiteral("panel_%1_%2_%3")
                                            .arg(WidgetStyles::rawValue(config.style), full ? "full" : "muted", lang));
            }
        }
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}
