/*
 * Drives the widget gallery and the widgets' right-click menus with clicks and keys, then checks
 * the result in the controller's configs, in the list stored in Defaults and in the panels on the
 * desktop. The fixture joins a real desktop, controller and gallery, with fakes for the front
 * application and the window list. A choice in the gallery stays in its view until Return hands it
 * to the controller. Settings and live values are shared by the process, so the fixture and the
 * tests write those they depend on.
 */
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "support/FakeDesktopSession.h"
#include "support/FakeWindowList.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"
#include "widgets/DesktopWidgetController.h"
#include "widgets/QuickWidgetDesktop.h"
#include "widgets/WidgetGallery.h"
#include "widgets/WidgetLiveState.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Turns kinds into their raw values, so that a failed comparison prints readable words.
QStringList names(const QList<WidgetKind> &kinds)
{
    QStringList list;
    for (WidgetKind kind : kinds)
        list.append(WidgetKinds::rawValue(kind));
    return list;
}

// The real panels and gallery on a controller whose desktop is never in
// front; motion reduced, so that sizes are final at once.
class WidgetGalleryViewTest : public ::testing::Test
{
protected:
    WidgetGalleryViewTest()
    {
        // This body runs after the members below are built, so the controller and the gallery
        // already exist when the fake and the settings are put in place.
        platform::FrontmostApplication::setForTesting(&front);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    }
    ~WidgetGalleryViewTest() override
    {
        // The widgets are closed while the fake is still installed. The pointer must then be taken
        // back, because front is destroyed with the fixture.
        controller.closeAll();
        platform::FrontmostApplication::setForTesting(nullptr);
    }
    // Reads what was really saved and not what the controller remembers. A missing key and data
    // that cannot be decoded both come out as an empty list.
    static QList<DesktopWidgetConfig> stored()
    {
        return DesktopWidgetConfig::decodeList(
                   Defaults::shared().dataValue(DesktopWidgetController::key).value_or(QByteArray()))
            .value_or(QList<DesktopWidgetConfig>{});
    }
    // The view belongs to the current window, and show() may replace that window. Call this again
    // after each show() instead of keeping the pointer; a window has to exist.
    WidgetGalleryView *view() const
    {
        return qobject_cast<WidgetGalleryView *>(gallery.window()->property("gallery").value<QObject *>());
    }
    QQuickItem *inGallery(const char *name) const
    {
        return SceneItems::named(gallery.window()->contentItem(), QString::fromLatin1(name));
    }
    // Settles after the key, so that a window closed by it is already gone from view when the
    // caller looks.
    static void press(QQuickWindow *window, Qt::Key key)
    {
        QTest::keyClick(window, key);
        SceneItems::settle();
    }
    // A menu window on the screen.
    static QQuickWindow *shown(const char *name)
    {
        // Skips hidden windows, since a menu that was closed may still be listed under the same
        // name. Null means that no such menu is open.
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->objectName() == QLatin1String(name) && window->isVisible())
                return qobject_cast<QQuickWindow *>(window);
        }
        return nullptr;
    }
    // Right-clicks the widget's panel: its menu window.
    QQuickWindow *menuOf(const QUuid &id)
    {
        QQuickWindow *panel = desktop.window(id);
        QTest::mouseMove(panel, QPoint(60, 60)); // the pointer comes in first, as a hand's does
        QTest::mouseClick(panel, Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
        SceneItems::settle();
        return shown("widgetMenu");
    }

    // The order matters: the controller holds the desktop and the window list, and the gallery
    // holds the controller. Members are built from top to bottom and destroyed in reverse, so each
    // outlives what uses it.
    ViewHarness harness;
    FakeFrontmostApplication front;
    FakeWindowList windows;
    QuickWidgetDesktop desktop;
    DesktopWidgetController controller{desktop, windows};
    WidgetGallery gallery{controller};
};

} // namespace

TEST_F(WidgetGalleryViewTest, KindsOfferedBySizeAndSimpleMode)
{
    const DesktopWidgetConfig space{QUuid::createUuid(), WidgetSize::small, WidgetStyle::glass, {}, {},
                                    WidgetKind::space};
    // Simple mode leaves "space" out of the small kinds. Editing a small space widget puts it back
    // at the end of the list, so that the widget does not lose its kind; at medium, which has no
    // space kind, nothing is added.
    const struct
    {
        const char *name;
        WidgetSize size;
        bool simple;
        std::optional<DesktopWidgetConfig> editing;
        QStringList kinds;
    } cases[] = {
        {"small", WidgetSize::small, false, std::nullopt, {"pemmo", "space", "cleanable"}},
        {"simple large", WidgetSize::large, true, std::nullopt, {"overview"}},
        {"simple edit keeps its kind", WidgetSize::small, true, space, {"pemmo", "cleanable", "space"}},
        {"at another size it does not", WidgetSize::medium, true, space, {"advice"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(WidgetGalleryView::kindsOffered(c.size, c.simple, c.editing)), c.kinds) << c.name;

    // A new size keeps the kind it offers, else takes its first.
    WidgetGalleryView adding(controller, std::nullopt, false);
    // Space is not offered at large, so the choice falls to overview, the first kind there.
    // Performance is offered at both large and medium and therefore survives the second change.
    adding.chooseKind(QStringLiteral("space"));
    adding.chooseSize(QStringLiteral("large"));
    EXPECT_EQ(adding.kind(), QStringLiteral("overview"));
    adding.chooseKind(QStringLiteral("performance"));
    adding.chooseSize(QStringLiteral("medium"));
    EXPECT_EQ(adding.kind(), QStringLiteral("performance"));
    // Editing a small space widget in simple mode keeps it chosen.
    WidgetGalleryView editing(controller, space, true);
    EXPECT_EQ(editing.kind(), QStringLiteral("space"));
    EXPECT_EQ(editing.title(), QStringLiteral("Edit Widget"));
    EXPECT_EQ(editing.confirmText(), QStringLiteral("Save"));
}

TEST_F(WidgetGalleryViewTest, OneWindowWithALivePreviewReturnSavesEscapeLeaves)
{
    controller.add(WidgetSize::small, WidgetKind::space, WidgetStyle::glass);
    controller.add(WidgetSize::small, WidgetKind::cleanable, WidgetStyle::glass);
    // Copies taken before any editing. They serve for their ids; the current state is read again
    // through controller.config().
    const DesktopWidgetConfig first = controller.configs().at(0);
    const DesktopWidgetConfig second = controller.configs().at(1);
    WidgetLiveState::Values live;
    live.freeBytes = 182'400'000'000LL;
    live.usedFraction = 0.64;
    WidgetLiveState::shared().setValues(live); // the preview shows it

    // English comes last because the title below is checked in English. The loop also leaves the
    // edit window of the first widget open for the steps that follow.
    for (const char *lang : {"zh", "en"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString folder = SceneItems::screensDir(QStringLiteral("widgets/%1").arg(lang));
        gallery.show();
        ASSERT_TRUE(gallery.window());
        SceneItems::settle();
        view()->chooseSize(QStringLiteral("medium"));
        SceneItems::settle();
        SceneItems::savePicture(gallery.window(), folder, "gallery-add");
        // Called while the window for adding is still open; the gallery changes over to editing.
        gallery.show(first.id);
        SceneItems::settle();
        SceneItems::savePicture(gallery.window(), folder, "gallery-edit");
    }
    EXPECT_EQ(gallery.window()->title(), QStringLiteral("Edit Widget"));

    // The preview's frame follows the size.
    const struct
    {
        const char *size;
        QSizeF frame;
    } frames[] = {{"small", {164, 164}}, {"medium", {344, 164}}, {"large", {344, 344}}};
    for (const auto &f : frames) {
        view()->chooseSize(QString::fromLatin1(f.size));
        SceneItems::settle();
        QQuickItem *preview = inGallery("galleryPreview");
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->size(), f.frame) << f.size;
    }
    // The large preview's buttons are drawn but take no press.
    QQuickItem *button = inGallery("quickActionArea");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());

    // Escape leaves the widget as it was.
    QQuickWindow *editWindow = gallery.window();
    // Changes only the view's draft. After Escape the controller must still report glass.
    view()->chooseStyle(QStringLiteral("tinted"));
    press(editWindow, Qt::Key_Escape);
    EXPECT_FALSE(editWindow->isVisible());
    EXPECT_EQ(controller.config(first.id)->style, WidgetStyle::glass);

    // Editing another widget replaces the window; Return saves and closes.
    gallery.show(first.id);
    // A QPointer, because replacing the window may delete the old one. It then turns null, and the
    // check below accepts either a deleted window or a hidden one.
    QPointer<QQuickWindow> before = gallery.window();
    gallery.show(second.id);
    SceneItems::settle();
    EXPECT_NE(gallery.window(), before);
    EXPECT_FALSE(before && before->isVisible());
    view()->chooseStyle(QStringLiteral("tinted"));
    press(gallery.window(), Qt::Key_Return);
    EXPECT_FALSE(gallery.window()->isVisible());
    EXPECT_EQ(controller.config(second.id)->style, WidgetStyle::tinted);
    // Saving a new style must leave the kind alone.
    EXPECT_EQ(controller.config(second.id)->kind, WidgetKind::cleanable);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

namespace {

// Every text of a kind card, mapped into the card: its lowest edge.
double lowestTextIn(QQuickItem *card)
{
    double lowest = 0;
    QList<QQuickItem *> pending = card->childItems();
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        // Compares only the start of the class name, because types made in QML get a suffix added
        // to it.
        if (QByteArray(item->metaObject()->className()).startsWith("QQuickText"))
            lowest = std::max(lowest, item->mapRectToItem(card, QRectF(0, 0, item->width(), item->height())).bottom());
        pending.append(item->childItems());
    }
    return lowest;
}

} // namespace

// Goes through 18 combinations of language, text scale and size, and checks every kind card that
// the view offers in each.
TEST_F(WidgetGalleryViewTest, KindCardsHoldTheirTextsAtEveryTextSize)
{
    for (const char *lang : {"zh", "en"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        for (double scale : {1.0, 1.3, 1.4}) {
            Defaults::shared().setValue(QStringLiteral("textScale"), scale);
            for (const char *size : {"small", "medium", "large"}) {
                // Shown again for each combination, after the language and the scale have been
                // set.
                gallery.show();
                ASSERT_TRUE(gallery.window());
                view()->chooseSize(QString::fromLatin1(size));
                SceneItems::settle();
                const QString where = QStringLiteral("%1 at %2, %3")
                                          .arg(QString::fromLatin1(lang))
                                          .arg(scale)
                                          .arg(QString::fromLatin1(size));
                for (const QVariant &offered : view()->kinds()) {
                    const QString kind = offered.toMap().value(QStringLiteral("kind")).toString();
                    QQuickItem *card = inGallery(qPrintable(QStringLiteral("galleryKind_") + kind));
                    ASSERT_TRUE(card) << kind.toStdString();
                    // At least 8 pixels must stay free under the lowest text: a card 60 high may
                    // have text down to 52.
                    EXPECT_LE(lowestTextIn(card), card->height() - 8)
                        << kind.toStdString() << " " << where.toStdString();
                }
            }
        }
    }
    // Removes the key instead of writing 1.0, so later tests find no stored scale.
    Defaults::shared().remove(QStringLiteral("textScale"));
    // The cards' height follows their texts without a binding loop.
    const QStringList loops = harness.warnings().filter(QStringLiteral("Binding loop"));
    // Only binding loops are looked for here; other warnings do not fail this test.
    EXPECT_TRUE(loops.isEmpty()) << loops.join('\n').toStdString();
}

TEST_F(WidgetGalleryViewTest, TheMenuChoosesButtonsOnlyOnLargeWidgets)
{
    controller.add(WidgetSize::medium, WidgetKind::advice, WidgetStyle::glass);
    controller.add(WidgetSize::large, WidgetKind::overview, WidgetStyle::glass);
    const QUuid medium = controller.configs().at(0).id;
    const QUuid large = controller.configs().at(1).id;

    QQuickWindow *menu = menuOf(medium);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(SceneItems::named(menu->contentItem(), "menu_edit"));
    // Named items are found only when visible, so this shows that a medium widget offers no choice
    // of buttons.
    EXPECT_FALSE(SceneItems::named(menu->contentItem(), "menu_left"));
    SceneItems::savePicture(menu, SceneItems::screensDir("widgets/en"), "menu-medium");
    // "Edit Widget…" opens the gallery on that widget.
    SceneItems::click(menu, menu->contentItem(), "menu_edit");
    SceneItems::settle();
    EXPECT_FALSE(menu->isVisible());
    ASSERT_TRUE(gallery.window() && gallery.window()->isVisible());
    EXPECT_EQ(gallery.window()->title(), QStringLiteral("Edit Widget"));
    EXPECT_EQ(view()->kind(), QStringLiteral("advice"));
    // Closed before the next menu is opened, so that the large widget's part starts without a
    // gallery window.
    gallery.window()->close();

    menu = menuOf(large);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(SceneItems::named(menu->contentItem(), "menu_left"));
    // The entry opens a second menu window, which is looked up by its own name.
    SceneItems::click(menu, menu->contentItem(), "menu_right");
    QQuickWindow *buttons = shown("buttonMenu");
    ASSERT_TRUE(buttons);
    // All twelve, the current right action (checkup) checked.
    const QVariantList entries = buttons->property("entries").toList();
    ASSERT_EQ(entries.size(), 12);
    // The check mark takes the place of the action's own symbol, while the entry at 0 keeps its
    // own.
    EXPECT_EQ(entries.at(3).toMap().value("symbol").toString(), QStringLiteral("checkmark"));
    EXPECT_EQ(entries.at(0).toMap().value("symbol").toString(), QStringLiteral("sparkles"));
    SceneItems::savePicture(buttons, SceneItems::screensDir("widgets/en"), "menu-large-right-button");
    SceneItems::click(buttons, buttons->contentItem(), "menu_darkMode");
    SceneItems::settle();
    // The left action comes first and the right one second. The choice was made for the right
    // button, so clean must stay where it was.
    EXPECT_EQ(controller.config(large)->effectiveActions(), QList({NotchAction::clean, NotchAction::darkMode}));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Follows one widget through its whole life: added in the gallery, saved, shown on the desktop
// with live data, and removed from its menu. It counts on an empty stored list at the start.
TEST_F(WidgetGalleryViewTest, AnAdviceWidgetAddedInTheGalleryAndRemovedFromItsMenu)
{
    WidgetLiveState::Values values;
    values.freeBytes = 18'000'000'000LL;
    values.hasItem = true;
    values.itemSymbol = QStringLiteral("arrow.up.bin");
    values.itemTitle = QStringLiteral("Free up 10 GB");
    values.itemWarn = true;
    WidgetLiveState::shared().setValues(values);

    // The settings row asks for the gallery through the controller.
    emit controller.galleryRequested(QUuid());
    SceneItems::settle();
    ASSERT_TRUE(gallery.window() && gallery.window()->isVisible());
    SceneItems::click(gallery.window(), gallery.window()->contentItem(), "gallerySize_medium");
    // Nobody chose a kind: the change to medium picked advice, the first kind offered there.
    EXPECT_EQ(view()->kind(), QStringLiteral("advice"));
    press(gallery.window(), Qt::Key_Return);
    ASSERT_EQ(stored().size(), 1);
    const DesktopWidgetConfig added = stored().first();
    EXPECT_EQ(added.size, WidgetSize::medium);
    EXPECT_EQ(added.effectiveKind(), WidgetKind::advice);

    QQuickWindow *panel = desktop.window(added.id);
    ASSERT_TRUE(panel);
    SceneItems::settle();
    QQuickItem *title = SceneItems::named(panel->contentItem(), "adviceItemTitle");
    ASSERT_TRUE(title);
    // The panel takes its text from the live state set at the top, not from the stored config.
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Free up 10 GB"));

    QQuickWindow *menu = menuOf(added.id);
    ASSERT_TRUE(menu);
    SceneItems::click(menu, menu->contentItem(), "menu_remove");
    SceneItems::settle();
    // The removal has to reach both places: the stored list, so the widget does not come back, and
    // the panel on the desktop.
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(desktop.window(added.id));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}
