/*
 * Checks the menu bar icons from single pictures up to the whole page. The first tests need no
 * bus: they cut and judge pictures, and move keys around the two dividers whose places decide an
 * icon's section. The others set up a private D-Bus; where icons are needed, a fake watcher and a
 * player's item join it, MenuBarItems reads them, and the manager, its drawer and the page all
 * work on that one list. Refreshes and moves finish later, so the tests wait for loading() and
 * moving() to fall before they go on. The bus objects live in an inner block, because their
 * connections are closed by name after it.
 */
#include "menubar/MenuBarItems.h"

#include "foundation/Defaults.h"
#include "menubar/MenuBarDrawer.h"
#include "menubar/MenuBarIconSettings.h"
#include "menubar/MenuBarIconsPage.h"
#include "menubar/MenuBarManager.h"
#include "menubar/StatusBarController.h"
#include "menubar/StatusBarHost.h"
#include "monitor/MenuBarSettings.h"
#include "monitor/SystemMonitor.h"
#include "platform/statusitem/StatusNotifierItem.h"
#include "support/FakeStatusNotifierWatcher.h"
#include "support/PrivateMockBus.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDBusConnection>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Fills the square in reading order: first the red pixels, then the opaque grey ones, and the rest
// stays transparent. With a side of 10 there are 100 pixels, so the two counts are percentages.
QImage picture(int side, int coloured, int grey)
{
    QImage image(side, side, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be cleared before single ones are set.
    image.fill(Qt::transparent);
    int n = 0;
    for (int y = 0; y < side; ++y) {
        // n runs on from row to row and is not reset with x: in a side of 10, pixel (2, 1) has n =
        // 12.
        for (int x = 0; x < side; ++x, ++n) {
            if (n < coloured)
                image.setPixel(x, y, qRgba(230, 40, 40, 255));
            else if (n < coloured + grey)
                image.setPixel(x, y, qRgba(90, 90, 90, 255));
        }
    }
    return image;
}

TEST(MenuBarItemsTest, PicturesAreCutToTheirContentAndJudgedForColour)
{
    // Nothing but transparency: no picture.
    EXPECT_FALSE(MenuBarItems::crop(picture(10, 0, 0)));
    // Faint pixels (alpha under 13) are not content.
    QImage faint(8, 8, QImage::Format_ARGB32);
    faint.fill(qRgba(0, 0, 0, 12));
    EXPECT_FALSE(MenuBarItems::crop(faint));

    // A dot at (5..6, 4) in 20 × 20 keeps two pixels around it.
    QImage dot(20, 20, QImage::Format_ARGB32);
    dot.fill(Qt::transparent);
    dot.setPixel(5, 4, qRgba(0, 0, 0, 255));
    dot.setPixel(6, 4, qRgba(0, 0, 0, 255));
    const std::optional<QImage> cut = MenuBarItems::crop(dot);
    ASSERT_TRUE(cut);
    // Columns 5..6 grow to 3..8 and row 4 grows to 2..6, which makes 6 × 5. The dot's first pixel
    // therefore lands at (2, 2).
    EXPECT_EQ(cut->size(), QSize(6, 5));
    EXPECT_EQ(qAlpha(cut->pixel(2, 2)), 255);

    // The limit lies between 7 and 8 coloured pixels of 100. A picture with nothing opaque counts
    // as monochrome.
    const struct
    {
        int coloured;
        int grey;
        bool monochrome;
    } cases[] = {
        {8, 92, false}, // 8 % strongly coloured
        {7, 93, true},
        {0, 0, true}, // nothing opaque
        {0, 100, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MenuBarItems::isMonochrome(picture(10, c.coloured, c.grey)), c.monochrome) << c.coloured;
}

TEST(MenuBarItemsTest, TheHostKeepsTheOrderWithItsTwoDividers)
{
    // A home of its own, so the stored order starts with nothing but the dividers.
    TempHome home;
    const QString dashed = StatusBarHost::hiddenDivider;
    const QString line = StatusBarHost::divider;
    EXPECT_EQ(StatusBarHost::order(), (QStringList{dashed, line}));
    // New keys are shown, at the right end.
    StatusBarHost::adopt({"a", "b", "c"});
    EXPECT_EQ(StatusBarHost::order(), (QStringList{dashed, line, "a", "b", "c"}));

    // A key left of the dashed divider is hidden, one between the two is collapsed, and one right
    // of the line is shown. Placing puts a key right before the divider that closes its section;
    // for the shown section it goes right after the line, not to the far end where new keys go.
    const struct
    {
        const char *key;
        MenuBarSection::Value section;
        QStringList order;
    } places[] = {
        {"c", MenuBarSection::hidden, {"c", dashed, line, "a", "b"}},
        {"a", MenuBarSection::collapsed, {"c", dashed, "a", line, "b"}},
        {"c", MenuBarSection::shown, {dashed, "a", line, "c", "b"}},
    };
    // The rows build on each other: each expected order starts from the one the row above left
    // behind.
    for (const auto &p : places) {
        StatusBarHost::place(QString::fromLatin1(p.key), p.section);
        EXPECT_EQ(StatusBarHost::order(), p.order) << p.key;
        EXPECT_EQ(StatusBarHost::sectionOf(QString::fromLatin1(p.key)), p.section) << p.key;
    }
    // Beside another icon: it takes that icon's place, from either side.
    StatusBarHost::placeNextTo("a", "b");
    // b stood at index 4, and that is where a ends up, with b moved one to the left. This also
    // takes a out of the collapsed section, since only the position counts.
    EXPECT_EQ(StatusBarHost::order(), (QStringList{dashed, line, "c", "b", "a"}));
    StatusBarHost::placeNextTo("a", "c");
    // From the right it works the same way: c stood at index 2, so a takes index 2 and c moves up.
    EXPECT_EQ(StatusBarHost::order(), (QStringList{dashed, line, "a", "c", "b"}));

    // A stored order with the dividers swapped or missing starts over with
    // everything shown, keeping the icons' order.
    MenuBarIconSettings::menuBarIconOrder.set({"x", line, "y", dashed});
    // By position both x and y were left of the dashed divider, thus hidden; now they stand right
    // of both.
    EXPECT_EQ(StatusBarHost::order(), (QStringList{dashed, line, "x", "y"}));
}

// A desktop with a tray: Pemmo's item and a music player's, read from the
// watcher, sorted by the page's drops, opened from the drawer.
TEST(MenuBarItemsTest, OtherItemsAreListedMovedAndOpenedFromTheDrawer)
{
    TempHome home;
    PrivateMockBus bus({QStringLiteral("org.example.Nobody"), QStringLiteral("/"), QStringLiteral("org.example")});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    // Each name gets a bus connection of its own, so the participants talk to each other as
    // separate programs would.
    const auto connection = [&](const char *name) {
        return QDBusConnection::connectToBus(bus.address(), QString::fromLatin1(name));
    };
    {
        // Declared first and so destroyed last: the watcher outlives the items that register with
        // it.
        FakeStatusNotifierWatcher watcher(connection("tray"));
        ASSERT_TRUE(watcher.isUp());
        SystemMonitor monitor;
        MenuBarSettings::menuBarEnabled.set(true);
        StatusBarController controller(monitor, connection("vesk"));
        // The spy has to exist before install(), or an early answer would go uncounted.
        QSignalSpy answered(&controller, &StatusBarController::trayAnswered);
        controller.install();
        ASSERT_TRUE(answered.wait(10000));
        EXPECT_TRUE(answered.first().first().toBool());

        platform::StatusNotifierItem player(QStringLiteral("player"), connection("player"));
        player.setTitle(QStringLiteral("Music Player"));
        // A blue square, 14 pixels, in the middle of 22.
        QImage note(22, 22, QImage::Format_ARGB32);
        note.fill(Qt::transparent);
        for (int y = 4; y < 18; ++y) {
            for (int x = 4; x < 18; ++x)
                note.setPixel(x, y, qRgba(40, 160, 240, 255));
        }
        player.setIcons({note});
        QSignalSpy playerAnswered(&player, &platform::StatusNotifierItem::registrationFinished);
        ASSERT_TRUE(player.registerItem());
        ASSERT_TRUE(playerAnswered.wait(10000));
        QSignalSpy clicked(&player, &platform::StatusNotifierItem::activated);

        // Reads over its own connection, so the player's title and picture reach it through the
        // bus and not through the object above.
        MenuBarItems items(connection("reader"));
        MenuBarManager manager(items, connection("arrow"), nullptr);
        MenuBarIconsPage page(manager, items);
        // refresh() only starts the reading. qWaitFor keeps the event loop running so that the
        // replies can come in, and gives false if they take longer than ten seconds.
        const auto refreshed = [&] {
            items.refresh(true);
            return QTest::qWaitFor([&] { return !items.loading(); }, 10000);
        };
        ASSERT_TRUE(refreshed());
        ASSERT_EQ(items.icons().size(), 2);
        EXPECT_EQ(items.icons().at(0).name, QStringLiteral("Pemmo"));
        // A copy, which keeps the section it had at this moment. Later checks therefore ask the
        // list again by windowID.
        const MenuBarIcon music = items.icons().at(1);
        EXPECT_EQ(music.name, QStringLiteral("Music Player"));
        EXPECT_EQ(music.section, MenuBarSection::shown);
        // The square of 14 pixels keeps two on each side: 14 + 2 + 2 = 18.
        EXPECT_EQ(music.image.size(), QSize(18, 18));
        // Every opaque pixel is blue, far above the 8 % that make a picture coloured.
        EXPECT_FALSE(music.monochrome);

        // The page's drops: a number (with its "+"), a text that is none,
        // an icon onto itself.
        const QString number = QString::number(music.windowID);
        EXPECT_FALSE(page.dropOnSection({QStringLiteral("abc")}, QStringLiteral("collapsed")));
        EXPECT_FALSE(page.dropOnIcon({number}, int(music.windowID)));
        EXPECT_TRUE(page.dropOnSection({QLatin1Char('+') + number}, QStringLiteral("collapsed")));
        // The list shows the new section at once, while the move is still under way; the stored
        // order is asked only after moving() has fallen.
        EXPECT_EQ(items.icon(music.windowID)->section, MenuBarSection::collapsed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !items.moving(); }, 10000));
        EXPECT_EQ(StatusBarHost::sectionOf(music.key), MenuBarSection::collapsed);

        // The drawer lists the tucked-away icon; its button reaches the item.
        MenuBarDrawer &drawer = manager.drawer();
        // Pemmo's own item was not moved, so the player's is the only one here.
        ASSERT_EQ(drawer.icons().size(), 1);
        // The settled drawer in the picture, not its fade-in.
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        drawer.show(QPoint(1100, 12));
        // show() does not bring the window up at once, so its visibility has to be waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return drawer.isVisible(); }, 10000));
        SceneItems::settle();
        EXPECT_TRUE(drawer.window()->grabWindow().save(
            QDir(SceneItems::screensDir(QStringLiteral("menubar"))).filePath(QStringLiteral("drawer.png"))));
        // The drawer closes within this call, but the click travels over the bus and arrives at
        // the player later.
        drawer.openIcon(int(music.windowID));
        EXPECT_FALSE(drawer.isVisible());
        ASSERT_TRUE(clicked.wait(10000));
        // The item is told the point the drawer was shown at, not a point inside the drawer.
        EXPECT_EQ(clicked.first().first().toPoint(), QPoint(1100, 12));

        // The icons page with its sections, in both languages.
        page.setEnabled(true);
        // Nothing here calls start(): enabling the page is what brings the manager up, and
        // disabling it below stops it and clears the stored setting.
        ASSERT_TRUE(manager.isActive());
        ViewHarness harness;
        // The language is set before each load, so each picture shows a view built in that
        // language.
        for (const char *lang : {"zh", "en"}) {
            Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
            QQuickItem *view =
                harness.load("Vesk.Menubar", "MenuBarIconsView",
                             {{"page", QVariant::fromValue(static_cast<QObject *>(&page))}}, QSize(760, 820));
            ASSERT_NE(view, nullptr) << harness.errors().toStdString();
            EXPECT_NE(SceneItems::named(view, QStringLiteral("iconCell_") + number), nullptr);
            SceneItems::savePicture(harness.window(), SceneItems::screensDir(QStringLiteral("menubar")),
                                    QStringLiteral("iconsPage_") + QLatin1String(lang));
        }
        // An icon moved while the page shows: the sections' cells are made
        // anew and the old ones go.
        EXPECT_TRUE(page.dropOnSection({number}, QStringLiteral("shown")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !items.moving(); }, 10000));
        // Lets the scene catch up with the move first, so that a warning raised while the cells
        // are replaced is among those counted below.
        SceneItems::settle();
        EXPECT_EQ(items.icon(music.windowID)->section, MenuBarSection::shown);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
        page.setEnabled(false);
        EXPECT_FALSE(manager.isActive());
        EXPECT_FALSE(MenuBarIconSettings::menuBarManagerEnabled.get());
        controller.uninstall();
    }
    // Only after the block, when the objects using them are gone. Qt hands out an existing
    // connection again under its name, so without this the next test would get one to this test's
    // bus.
    for (const char *name : {"tray", "vesk", "player", "reader", "arrow"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
}

// Another program's item names itself with markup: the page shows the name
// as written, neither drawing it nor loading the picture it names, and the
// tooltips (the page's and the drawer's) read it as written too.
TEST(MenuBarItemsTest, ANameWrittenAsMarkupIsShownAsWritten)
{
    TempHome home;
    const QString picture = QDir(home.path()).filePath(QStringLiteral("wide.png"));
    // The picture has to exist and be large: if the name were drawn as markup, its 300 pixels
    // would show in the height of the label.
    QImage wide(900, 300, QImage::Format_ARGB32);
    wide.fill(Qt::black);
    ASSERT_TRUE(wide.save(picture));
    const QString title = QStringLiteral("<b>Player</b> <img src=\"file://%1\">").arg(picture);
    PrivateMockBus bus({QStringLiteral("org.example.Nobody"), QStringLiteral("/"), QStringLiteral("org.example")});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    const auto connection = [&](const char *name) {
        return QDBusConnection::connectToBus(bus.address(), QString::fromLatin1(name));
    };
    {
        FakeStatusNotifierWatcher watcher(connection("tray"));
        ASSERT_TRUE(watcher.isUp());
        platform::StatusNotifierItem player(QStringLiteral("player"), connection("player"));
        player.setTitle(title);
        QSignalSpy answered(&player, &platform::StatusNotifierItem::registrationFinished);
        ASSERT_TRUE(player.registerItem());
        ASSERT_TRUE(answered.wait(10000));
        MenuBarItems items(connection("reader"));
        MenuBarManager manager(items, connection("arrow"), nullptr);
        MenuBarIconsPage page(manager, items);
        // Has to come before start(), which leaves the manager inactive while the setting is off.
        MenuBarIconSettings::menuBarManagerEnabled.set(true);
        manager.start();
        items.refresh(true);
        // Waits for an entry as well, because a list that is not loading may still be empty, and
        // the next line takes the first one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !items.loading() && !items.icons().isEmpty(); }, 10000));
        const MenuBarIcon icon = items.icons().first();
        ASSERT_EQ(icon.name, title);
        // The drawer lists it once it is tucked away.
        items.move(icon, MenuBarSection::collapsed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !items.moving(); }, 10000));

        ViewHarness harness;
        QQuickItem *view =
            harness.load("Vesk.Menubar", "MenuBarIconsView",
                         {{"page", QVariant::fromValue(static_cast<QObject *>(&page))}}, QSize(760, 820));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        QQuickItem *cell = SceneItems::named(view, QStringLiteral("iconCell_") + QString::number(icon.windowID));
        ASSERT_NE(cell, nullptr);
        const QQuickItem *name = SceneItems::named(cell, QStringLiteral("iconName"));
        ASSERT_NE(name, nullptr);
        // One line of text, not the 300-pixel picture.
        EXPECT_LT(name->height(), 40);
        // The cell itself must not have grown with the name either.
        EXPECT_EQ(cell->height(), 32);
        // Turns a tooltip into the text a user would read and compares that with the title. The
        // bare title would fail: taken as markup, its "<b>Player</b>" reads just "Player". So a
        // tooltip passes only if its tags come out as characters.
        const auto readsAsWritten = [&](const QString &tooltip) {
            // The stock tooltip takes markup where it finds some.
            QTextDocument shown;
            if (Qt::mightBeRichText(tooltip))
                shown.setHtml(tooltip);
            else
                shown.setPlainText(tooltip);
            return shown.toPlainText().trimmed() == title;
        };
        const QVariantList drawerIcons = manager.drawer().icons();
        ASSERT_EQ(drawerIcons.size(), 1);
        EXPECT_TRUE(readsAsWritten(drawerIcons.first().toMap().value("help").toString()));
        // Index 1 is the collapsed section, where the icon was moved above.
        const QVariantList strip = page.sections().at(1).toMap().value("icons").toList();
        ASSERT_EQ(strip.size(), 1);
        EXPECT_TRUE(readsAsWritten(strip.first().toMap().value("help").toString()));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
        // Stopped before the setting is cleared, so that no arrow is left and the next test finds
        // the manager off.
        manager.stop();
        MenuBarIconSettings::menuBarManagerEnabled.set(false);
    }
    // There is no "vesk" here, since this test makes no controller. The list has to match the
    // names connected above.
    for (const char *name : {"tray", "player", "reader", "arrow"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
}

// The page's two pickers read whole in both languages, at every text size:
// each is at least as wide as its longest label needs in its chosen weight.
TEST(MenuBarItemsTest, TheIconsPagePickersReadWholeAtEveryTextSize)
{
    TempHome home;
    PrivateMockBus bus({QStringLiteral("org.example.Nobody"), QStringLiteral("/"), QStringLiteral("org.example")});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    {
        // Neither a tray nor an item joins this bus: the pickers are on the page without any
        // icons.
        MenuBarItems items(QDBusConnection::connectToBus(bus.address(), QStringLiteral("reader")));
        MenuBarManager manager(items, QDBusConnection::connectToBus(bus.address(), QStringLiteral("arrow")), nullptr);
        MenuBarIconsPage page(manager, items);
        ViewHarness harness;
        for (const char *lang : {"zh", "en"}) {
            for (const double scale : {1.0, 1.4}) {
                // Names the language and the scale in a failure message, since the same checks run
                // for four combinations.
                SCOPED_TRACE(std::string(lang) + " " + std::to_string(scale));
                Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
                Defaults::shared().setValue(QStringLiteral("textScale"), scale);
                // Loaded anew after both settings are in place, so the widths are those of a first
                // layout and not of a change on the fly.
                QQuickItem *view =
                    harness.load("Vesk.Menubar", "MenuBarIconsView",
                                 {{"page", QVariant::fromValue(static_cast<QObject *>(&page))}}, QSize(760, 820));
                ASSERT_NE(view, nullptr) << harness.errors().toStdString();
                for (const char *name : {"drawerPicker", "autoCollapsePicker"}) {
                    const QQuickItem *picker = SceneItems::named(view, QString::fromLatin1(name));
                    ASSERT_NE(picker, nullptr) << name;
                    // The picker works out itself what its longest label needs. The value is read
                    // by name, and an unknown property would read as 0, so wholeWidth must keep
                    // its name in the view.
                    EXPECT_GE(picker->width(), picker->property("wholeWidth").toReal()) << name;
                }
            }
        }
        // Back to the default size, so that the 1.4 of the last round does not carry over.
        Defaults::shared().remove(QStringLiteral("textScale"));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    for (const char *name : {"reader", "arrow"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
}

} // namespace
