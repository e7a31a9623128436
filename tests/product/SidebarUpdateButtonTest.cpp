/*
 * Drives the sidebar's update button at two levels. The first tests build the model directly and
 * compare its title, icon, tint and help text after each step of the updater; the later ones load
 * the QML button in a window and use the mouse, or save pictures of it. Checks finish within the
 * call that starts them, so the model tests need no event loop, while the window tests wait for
 * menus and tooltips. Time moves only through the fixture's manual clock, and settings are shared,
 * so each test starts and ends by resetting them.
 */
#include "product/SidebarUpdateButtonModel.h"

#include "ScriptedUpdater.h"
#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/Defaults.h"
#include "product/UpdaterSettings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Phase = Updater::Phase;
// Begins with a full stop because it is appended directly to the version, or to the "last checked"
// text when there is one.
const QString clickHint = QStringLiteral(". Click to check for updates; right-click for auto-check.");

// The sidebar's update button over a scripted updater, in English, on a
// clock the test moves.
class SidebarUpdateButtonTest : public ::testing::Test
{
protected:
    // The expected texts are English, so the language is fixed here. Clearing the last check keeps
    // ", last checked" out of the help until a test runs a check of its own.
    void SetUp() override
    {
        Clock::install(&clock);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        UpdaterSettings::updateLastChecked.reset();
        UpdaterSettings::autoUpdateDownload.set(false);
    }
    // Settings outlive the fixture, and some tests write the automatic check too, so it is reset
    // here although SetUp leaves it alone. The clock is uninstalled while the member it points to
    // still exists.
    void TearDown() override
    {
        UpdaterSettings::updateLastChecked.reset();
        UpdaterSettings::autoUpdateDownload.reset();
        UpdaterSettings::autoUpdateCheck.reset();
        Clock::install(nullptr);
    }

    // After `ms`, with the result's timer told.
    void advance(SidebarUpdateButtonModel &button, int ms)
    {
        // Moving the clock comes first: the timer is then asked to compare against the new time,
        // without any real waiting.
        clock.advance(ms);
        button.resultTimer().check();
    }

    ManualClock clock;
    TempHome home;
    // Declared after `home`, whose path it needs while being built, and before the reference
    // below, which is bound to its updater. Replacing `scripted` in a test would leave that
    // reference dangling.
    std::unique_ptr<ScriptedUpdater> scripted =
        std::make_unique<ScriptedUpdater>(home.filePath(QStringLiteral("Updates")));
    Updater &updater = *scripted->updater;
};

// A window file holding the button, written into `dir`; its URL.
QUrl footWindow(const QTemporaryDir &dir, const QByteArray &qml)
{
    // The name is fixed, so a second call with the same folder overwrites the first window. An
    // empty URL comes back when the file cannot be opened, and the callers' check for a null
    // window then reports it.
    QFile file(dir.filePath(QStringLiteral("Foot.qml")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The imports are put in front, so `qml` holds just the root object. The file is closed on
    // return, which puts its bytes on disk before the caller loads it.
    file.write("import QtQuick\nimport QtQuick.Window\nimport Vesk.Design\nimport Vesk.Product\n" + qml);
    return QUrl::fromLocalFile(file.fileName());
}

} // namespace

TEST_F(SidebarUpdateButtonTest, TooltipNamesTheVersionAndTheLastCheck)
{
    SidebarUpdateButtonModel button(updater, nullptr);
    EXPECT_EQ(button.title(), QStringLiteral("v2.4.0"));
    EXPECT_EQ(button.icon(), QString());
    EXPECT_EQ(button.tint(), QStringLiteral("secondary"));
    EXPECT_EQ(button.helpText(), QStringLiteral("Pemmo 2.4.0 (240)") + clickHint);

    // Both moments are passed in, so these texts depend on the distance alone: 2 × 3600 seconds
    // gives "2 hours ago", 30 × 3600 gives "yesterday", and no earlier check gives an empty text.
    const QDateTime now = clock.now();
    EXPECT_EQ(SidebarUpdateButtonModel::lastCheckedText(now.addSecs(-2 * 3600), now),
              QStringLiteral(", last checked 2 hours ago"));
    EXPECT_EQ(SidebarUpdateButtonModel::lastCheckedText(now.addSecs(-30 * 3600), now),
              QStringLiteral(", last checked yesterday"));
    EXPECT_EQ(SidebarUpdateButtonModel::lastCheckedText(std::nullopt, now), QString());

    // The offer has the running build, so the check ends without an update but still records when
    // it took place. Two hours later (7,200,000 ms) the help names that check between the version
    // and the hint.
    scripted->manifest = ScriptedUpdater::offered(QStringLiteral("2.4.0"), QStringLiteral("240"));
    updater.check(true);
    advance(button, 2 * 3600 * 1000);
    EXPECT_EQ(button.helpText(), QStringLiteral("Pemmo 2.4.0 (240), last checked 2 hours ago") + clickHint);
    // The wide form shows the version with no icon; the compact form needs one even at rest.
    button.setCompact(true);
    EXPECT_EQ(button.icon(), QStringLiteral("info.circle"));
}

TEST_F(SidebarUpdateButtonTest, CheckOutcomesShowForFourSeconds)
{
    SidebarUpdateButtonModel button(updater, nullptr);
    // Build 240 against the running 240 is no update, so the click goes straight to the up-to-date
    // outcome.
    scripted->manifest = ScriptedUpdater::offered(QStringLiteral("2.4.0"), QStringLiteral("240"));
    button.click();
    EXPECT_EQ(updater.phase(), Phase::upToDate);
    EXPECT_EQ(button.title(), QStringLiteral("Up to date"));
    EXPECT_EQ(button.icon(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(button.tint(), QStringLiteral("green"));
    // Pins the limit to the millisecond: at 3999 ms the outcome still shows, and one more makes
    // 4000 and brings the version back.
    advance(button, 3999);
    EXPECT_TRUE(button.showResult());
    advance(button, 1);
    EXPECT_EQ(button.title(), QStringLiteral("v2.4.0"));
    EXPECT_EQ(button.tint(), QStringLiteral("secondary"));

    // The manifest set above stays in place; the failure takes precedence over it.
    scripted->failure = UpdateError::transport(QStringLiteral("timed out"));
    button.click();
    // Taken from the updater rather than spelled out, so the help below is compared with the text
    // the updater itself gives.
    const QString failure = updater.failureText();
    ASSERT_FALSE(failure.isEmpty());
    EXPECT_EQ(button.title(), QStringLiteral("Failed"));
    EXPECT_EQ(button.icon(), QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(button.tint(), QStringLiteral("orange"));
    advance(button, 4000);
    EXPECT_EQ(button.title(), QStringLiteral("v2.4.0"));
    // Only the title returns to the version after four seconds. The help keeps the reason, so the
    // user can still find out why the check failed.
    EXPECT_EQ(button.helpText(), failure);

    // A button made while the phase already is an outcome shows it too.
    SidebarUpdateButtonModel later(updater, nullptr);
    EXPECT_TRUE(later.showResult());
}

TEST_F(SidebarUpdateButtonTest, KnownUpdateOpensTheSheetInTheAccent)
{
    SidebarUpdateButtonModel button(updater, nullptr);
    // The version 1.5.0 is lower than the running 2.4.0, yet build 250 is higher than 240 and the
    // update is offered: builds decide, and the version is only shown.
    scripted->manifest = ScriptedUpdater::offered(QStringLiteral("1.5.0"), QStringLiteral("250"));
    button.click();
    EXPECT_TRUE(updater.prompt());
    EXPECT_EQ(button.title(), QStringLiteral("Update 1.5.0"));
    EXPECT_EQ(button.icon(), QStringLiteral("arrow.down.circle.fill"));
    EXPECT_EQ(button.tint(), QStringLiteral("accent"));
    EXPECT_TRUE(button.emphasised());

    // Closes the sheet but keeps the known update, so the next click has something to reopen.
    updater.setPrompt(false);
    int checks = 0;
    // Adds one for each change signalled while the phase is checking. A scripted check is over
    // before the click returns, so looking at the phase afterwards would miss it.
    QObject::connect(&updater, &Updater::changed, &button, [&] { checks += updater.phase() == Phase::checking; });
    button.click();
    EXPECT_TRUE(updater.prompt());
    EXPECT_EQ(checks, 0);

    // In the compact form the help names the action, as the title does.
    button.setCompact(true);
    EXPECT_EQ(button.helpText(), QStringLiteral("Update 1.5.0"));
    // Preparation and validation answer at once, so the updater is ready when this returns and the
    // button offers the restart instead.
    updater.installOrPrepare();
    ASSERT_EQ(updater.phase(), Phase::ready);
    EXPECT_EQ(button.title(), QStringLiteral("Restart to Update"));
    EXPECT_EQ(button.helpText(), QStringLiteral("Restart to Update"));
}

TEST_F(SidebarUpdateButtonTest, BuildThisSystemCannotRunIsNotOffered)
{
    SidebarUpdateButtonModel button(updater, nullptr);
    scripted->manifest = ScriptedUpdater::offered(QStringLiteral("3.0.0"), QStringLiteral("300"));
    // Build 300 is newer than 240, so the required system alone keeps it from being offered. The
    // button then reports up to date instead of showing an update the user could not install.
    scripted->manifest.minimumSystemVersion = QStringLiteral("15");
    button.click();
    EXPECT_FALSE(updater.prompt());
    EXPECT_EQ(button.title(), QStringLiteral("Up to date"));
    EXPECT_NE(button.tint(), QStringLiteral("accent"));
}

TEST_F(SidebarUpdateButtonTest, MenuSwitchesReadOnWhenMissingOrNotBool)
{
    SidebarUpdateButtonModel button(updater, nullptr);
    Defaults &defaults = Defaults::shared();
    // One setting is missing and the other holds a string instead of a bool. Both must read as on;
    // the string replaces the false that SetUp stored.
    defaults.remove(QStringLiteral("autoUpdateCheck"));
    defaults.setValue(QStringLiteral("autoUpdateDownload"), QStringLiteral("yes"));
    EXPECT_TRUE(button.autoCheck());
    EXPECT_TRUE(button.autoDownload());
    // Switching off stores a real bool, which the updater's own reading of the setting then
    // follows.
    button.setAutoCheck(false);
    EXPECT_EQ(defaults.value(QStringLiteral("autoUpdateCheck")), QVariant(false));
    EXPECT_FALSE(Updater::autoCheckEnabled());
}

// The secondary click opens the menu of the two switches (built at that
// first click), showing the settings as they are; a switch there writes its
// setting.
TEST_F(SidebarUpdateButtonTest, SecondaryClickOpensTheSwitchesMenu)
{
    // The two settings start out different, so a menu that mixed up its switches would fail the
    // checks below.
    UpdaterSettings::autoUpdateCheck.set(true);
    UpdaterSettings::autoUpdateDownload.set(false);
    ViewHarness harness;
    QTemporaryDir dir;
    QQuickWindow *window =
        harness.loadWindow(footWindow(dir, "Window { width: 320; height: 160\n"
                                           "  SidebarUpdateButton { objectName: \"updateButton\"; x: 10; y: 10 } }\n"));
    ASSERT_NE(window, nullptr) << harness.errors().toStdString();
    // Matches on type, text and visibility together, so an item that exists in a closed menu does
    // not count as shown.
    const auto menuItem = [&](const QString &text) {
        return SceneItems::find(window->contentItem(), [&](const QQuickItem &item) {
            return item.inherits("QQuickMenuItem") && item.property("text").toString() == text && item.isVisible();
        });
    };
    EXPECT_EQ(menuItem(QStringLiteral("Check Automatically")), nullptr);

    QQuickItem *button = SceneItems::named(window->contentItem(), QStringLiteral("updateButton"));
    ASSERT_NE(button, nullptr);
    // Mouse events take window coordinates, so the button's own centre is mapped to the scene
    // first.
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, centre);
    QQuickItem *autoCheck = nullptr;
    // The assignment inside the condition is intended: it keeps the item found and ends the wait
    // as soon as the pointer is not null.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (autoCheck = menuItem(QStringLiteral("Check Automatically"))); }));
    QQuickItem *autoDownload = menuItem(QStringLiteral("Download Updates in Background"));
    ASSERT_NE(autoDownload, nullptr);
    EXPECT_TRUE(autoCheck->property("checked").toBool());
    EXPECT_FALSE(autoDownload->property("checked").toBool());

    // The switch was off, so one click must store true. The wait lets the event loop carry the
    // click through to the setting.
    SceneItems::click(window, *autoDownload);
    EXPECT_TRUE(QTest::qWaitFor([] { return UpdaterSettings::autoUpdateDownload.get(); }));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Hovered, the button tells its help (the version and what a click does, or
// why the last check failed) in a tooltip, as long as its menu is not open.
TEST_F(SidebarUpdateButtonTest, HoveringShowsTheHelpInATooltip)
{
    ViewHarness harness;
    QTemporaryDir dir;
    QQuickWindow *window =
        harness.loadWindow(footWindow(dir, "Window { width: 420; height: 160\n"
                                           "  SidebarUpdateButton { objectName: \"updateButton\"; x: 10; y: 10 } }\n"));
    ASSERT_NE(window, nullptr) << harness.errors().toStdString();
    QQuickItem *button = SceneItems::named(window->contentItem(), QStringLiteral("updateButton"));
    ASSERT_NE(button, nullptr);
    const auto *model = button->property("model").value<SidebarUpdateButtonModel *>();
    ASSERT_NE(model, nullptr);
    // Read before hovering and compared with the tip later. The manual clock stands still here, so
    // the text cannot change in between.
    const QString help = model->helpText();
    ASSERT_FALSE(help.isEmpty());
    // Looks for a visible item with exactly the help as its text. The button's title is passed
    // over, so that it cannot be mistaken for the tip.
    const auto shownTip = [&] {
        return SceneItems::find(window->contentItem(), [&](const QQuickItem &item) {
            return item.isVisible() && item.property("text").toString() == help
                   && item.objectName() != QLatin1String("updateButtonTitle");
        });
    };
    EXPECT_EQ(shownTip(), nullptr);
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    // Two moves, the first to a point 2 pixels left of the centre, so the pointer also travels
    // within the button after arriving.
    QTest::mouseMove(window, centre - QPoint(2, 0));
    QTest::mouseMove(window, centre);
    // The 30 seconds are an upper limit; the wait ends once the tip is visible.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTip() != nullptr; }, 30000));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The button in each state, in the wide form, on the sidebar's colour; each
// picture is of a button made afresh, as the sidebar makes it.
TEST_F(SidebarUpdateButtonTest, Pictures)
{
    // The steps below build on each other: each picture shows the state left by the calls before
    // it, so their order matters. The clock is not moved, so an outcome does not run out before
    // its picture is taken.
    ViewHarness harness;
    QTemporaryDir dir;
    const QUrl foot = footWindow(dir, "Window { width: 200; height: 44; color: Theme.palette.sidebar\n"
                                      "  SidebarUpdateButton { anchors.centerIn: parent } }\n");
    const QString folder = SceneItems::screensDir(QStringLiteral("sidebar"));
    // A failed assertion leaves only this lambda, so the remaining pictures are still attempted.
    const auto shoot = [&](const char *name) {
        QQuickWindow *window = harness.loadWindow(foot);
        ASSERT_NE(window, nullptr) << harness.errors().toStdString();
        SceneItems::savePicture(window, folder, QStringLiteral("update-") + QString::fromLatin1(name));
    };
    shoot("version");
    // Set by hand, because a scripted check finishes at once and would leave no checking state to
    // picture.
    updater.setPhase(Phase::checking);
    shoot("checking");
    scripted->manifest = ScriptedUpdater::offered(QStringLiteral("2.4.0"), QStringLiteral("240"));
    // Ends the phase forced above, so the check that follows starts from rest.
    updater.setPhase(Phase::idle);
    updater.check(true);
    shoot("uptodate");
    scripted->failure = UpdateError::transport(QStringLiteral("timed out"));
    updater.check(true);
    shoot("failed");
    // Without this the loader would go on answering the failure and the new manifest would not be
    // seen.
    scripted->failure.reset();
    scripted->manifest = ScriptedUpdater::offered(QStringLiteral("2.5.0"), QStringLiteral("250"));
    updater.check(true);
    shoot("available");
    updater.installOrPrepare();
    shoot("ready");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}
