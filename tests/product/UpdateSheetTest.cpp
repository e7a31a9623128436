/*
 * Tests the update sheet in two layers: the model that turns an updater's phase, progress and
 * manifest into texts and button titles, and the QML sheet that shows them. A scripted updater
 * stands below both. Some tests put it into a phase directly with setResult and setPhase, others
 * go through check, prepare and the sheet's own presses. Language and update settings are shared
 * by the whole process, so the fixture sets them up before each test and resets the update
 * settings after it. Tests that load the sheet also fail on any warning the harness has collected.
 */
#include "product/UpdateSheetModel.h"

#include "ScriptedUpdater.h"
#include "foundation/Defaults.h"
#include "product/UpdaterSettings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Phase = Updater::Phase;

// The update sheet over a scripted updater, in English.
class UpdateSheetTest : public ::testing::Test
{
protected:
    // With automatic download off, a check stops at the available phase, which makeReady relies
    // on. The skipped build is cleared because it would silence a later automatic check.
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        UpdaterSettings::updateSkippedBuild.reset();
        UpdaterSettings::autoUpdateDownload.set(false);
    }
    // The settings outlive the fixture, so they are put back even when a test ended early at an
    // ASSERT.
    void TearDown() override
    {
        UpdaterSettings::updateSkippedBuild.reset();
        UpdaterSettings::autoUpdateDownload.reset();
    }

    Updater &updater() { return *scripted->updater; }
    // A user check that finds the offered build and prepares it.
    void makeReady()
    {
        updater().check(true);
        // An ASSERT in a helper returns from the helper alone, and the calling test goes on. The
        // phases are read without waiting, so the scripted updater has to finish both steps within
        // the calls.
        ASSERT_EQ(updater().phase(), Phase::available);
        updater().installOrPrepare();
        ASSERT_EQ(updater().phase(), Phase::ready);
    }
    QQuickItem *loadSheet(UpdateSheetModel &model)
    {
        QQuickItem *sheet = harness.load(QStringLiteral("Vesk.Product"), QStringLiteral("UpdateSheet"),
                                         {{QStringLiteral("updater"), QVariant::fromValue(&model)}}, QSize(460, 420));
        // EXPECT, because ASSERT can't be used in a function that returns a value. Callers assert
        // on the returned item before they use it.
        EXPECT_NE(sheet, nullptr) << harness.errors().toStdString();
        return sheet;
    }
    // An item that isn't in the scene counts as disabled.
    bool enabled(const char *name)
    {
        QQuickItem *item = SceneItems::named(harness.root(), QString::fromLatin1(name));
        return item && item->isEnabled();
    }

    // The order of these members matters: the updater's paths come from the home, so the home is
    // built first. Destruction runs the other way, so the view goes before the updater and the
    // updater before its folders.
    TempHome home;
    std::unique_ptr<ScriptedUpdater> scripted = std::make_unique<ScriptedUpdater>(
        home.filePath(QStringLiteral("Updates")),
        ScriptedUpdater::makeApp(home.filePath(QStringLiteral("Applications/Pemmo.app")), QStringLiteral("240")));
    ViewHarness harness;
};

} // namespace

TEST_F(UpdateSheetTest, StatusLineAndButtonsFollowThePhase)
{
    UpdateSheetModel model(updater());
    // Stores the manifest that the title needs; the setPhase calls below change the phase and
    // leave the manifest in place.
    updater().setResult(Phase::available, ScriptedUpdater::offered());
    struct Case
    {
        Phase phase;
        double progress;
        const char *status;
        const char *text;
        const char *secondary;
        const char *primary;
        bool working;
    };
    // Progress is cut, not rounded: 0.424 gives 42% and 0.999 gives 99%, so the line doesn't claim
    // 100% too early. "Continue in Background" belongs to checking, downloading and preparing.
    // Installing is working too but keeps "Later". The primary title changes for ready and failed
    // alone.
    const Case cases[] = {
        {Phase::available, 0, "kept", "Your settings, permissions and history are kept.", "Later", "Download Update",
         false},
        {Phase::checking, 0, "kept", "Your settings, permissions and history are kept.", "Continue in Background",
         "Download Update", true},
        {Phase::downloading, 0.424, "progress", "Downloading… 42%", "Continue in Background", "Download Update", true},
        {Phase::downloading, 0.999, "progress", "Downloading… 99%", "Continue in Background", "Download Update", true},
        {Phase::preparing, 0, "preparing", "Verifying update…", "Continue in Background", "Download Update", true},
        {Phase::ready, 0, "ready", "Downloaded and verified. Restart when you’re ready.", "Later", "Restart to Update",
         false},
        {Phase::installing, 0, "installing", "Verifying and installing — Pemmo will reopen…", "Later",
         "Download Update", true},
        {Phase::failed, 0, "failed", "No permission to replace Pemmo", "Later", "Retry", false},
        {Phase::upToDate, 0, "kept", "Your settings, permissions and history are kept.", "Later", "Download Update",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.phase));
        updater().setPhase(c.phase, c.progress,
                           c.phase == Phase::failed ? QStringLiteral("No permission to replace Pemmo") : QString());
        EXPECT_EQ(model.status(), QLatin1String(c.status));
        EXPECT_EQ(model.statusText(), QString::fromUtf8(c.text));
        EXPECT_EQ(model.secondaryTitle(), QLatin1String(c.secondary));
        EXPECT_EQ(model.primaryTitle(), QLatin1String(c.primary));
        EXPECT_EQ(model.working(), c.working);
    }
    // The same model must answer in the new language without being built again.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    updater().setPhase(Phase::downloading, 0.424);
    EXPECT_EQ(model.statusText(), QStringLiteral("正在下载… 42%"));
    EXPECT_EQ(model.title(), QStringLiteral("发现新版本Pemmo 2.4.1"));
}

TEST_F(UpdateSheetTest, NotesBoxOnlyWithNotesAndInstallingDisablesEverything)
{
    UpdateSheetModel model(updater());
    UpdateManifest manifest = ScriptedUpdater::offered();
    // A null string stands for a manifest without notes, and the box must then be missing from the
    // scene, not just empty.
    manifest.notes = QString();
    updater().setResult(Phase::available, manifest);
    // The prompt flag is what Escape clears, so it has to be set for the key presses below to show
    // anything.
    updater().setPrompt(true);
    ASSERT_NE(loadSheet(model), nullptr);
    EXPECT_EQ(SceneItems::named(harness.root(), QStringLiteral("updateNotes")), nullptr);
    EXPECT_EQ(model.title(), QStringLiteral("Pemmo 2.4.1 is available"));
    EXPECT_EQ(model.subtitle(), QStringLiteral("You have 2.4.0 · 12.4 MB download"));

    manifest.notes = QStringLiteral("Faster scans");
    // The sheet is already loaded here, so the notes box has to appear in the living scene when
    // the manifest changes.
    updater().setResult(Phase::installing, manifest);
    SceneItems::settle();
    EXPECT_NE(SceneItems::named(harness.root(), QStringLiteral("updateNotes")), nullptr);
    for (const char *button : {"updateSkip", "updateLater", "updatePrimary"})
        EXPECT_FALSE(enabled(button)) << button;
    // Key presses go to the item with active focus, so the sheet needs it before Escape is sent.
    harness.root()->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_TRUE(updater().prompt());

    // The same key now closes the prompt. This shows that the press before was ignored because of
    // the installing phase and wasn't lost on its way to the sheet.
    updater().setPhase(Phase::ready);
    SceneItems::settle();
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_FALSE(updater().prompt());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The busy guard stops the restart; once the work is done "Retry" checks,
// finds the prepared build again and installs it.
TEST_F(UpdateSheetTest, RetryAfterTheBusyGuardInstalls)
{
    UpdateSheetModel model(updater());
    bool busy = true;
    // The guard reads the variable by reference, so setting it to false later is enough to let the
    // restart through.
    updater().setBusyGuard([&busy] { return busy; });
    makeReady();
    model.primary();
    EXPECT_EQ(updater().phase(), Phase::failed);
    EXPECT_EQ(model.statusText(), QStringLiteral("Wait for scanning or cleanup to finish before restarting"));
    EXPECT_EQ(model.primaryTitle(), QStringLiteral("Retry"));
    // The failure must leave the unpacked application on disk, because the retry installs that
    // one.
    EXPECT_TRUE(QFileInfo::exists(updater().preparedApp()));

    busy = false;
    model.primary();
    // Installing goes on after the press returns, so the test waits for the recorded relaunch. A
    // timeout prints the updater's failure text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scripted->relaunches.isEmpty(); }, 60000))
        << updater().failureText().toStdString();
}

TEST_F(UpdateSheetTest, NotUpdatableFailsBeforeTheBusyGuard)
{
    // Built without the path of a running application, unlike the fixture's updater, and with a
    // download folder of its own.
    ScriptedUpdater loose(home.filePath(QStringLiteral("Updates2")));
    UpdateSheetModel model(*loose.updater);
    int asked = 0;
    // Counts its calls and answers "busy" each time. If it were asked first, the status would be
    // the busy text and the count would no longer be 0.
    loose.updater->setBusyGuard([&asked] { return ++asked > 0; });
    loose.updater->check(true);
    loose.updater->installOrPrepare();
    ASSERT_EQ(loose.updater->phase(), Phase::ready);
    model.primary();
    EXPECT_EQ(model.statusText(), QStringLiteral("Move Pemmo to Desktop or Applications first"));
    EXPECT_EQ(asked, 0);
}

TEST_F(UpdateSheetTest, SkipRemembersTheBuildAndAutomaticChecksStaySilent)
{
    UpdateSheetModel model(updater());
    // With automatic download on, the check below runs through to ready without a press.
    UpdaterSettings::autoUpdateDownload.set(true);
    updater().check(true);
    ASSERT_EQ(updater().phase(), Phase::ready);
    model.skip();
    EXPECT_EQ(UpdaterSettings::updateSkippedBuild.stored(), QStringLiteral("241"));
    // Skipping goes back to idle, closes the prompt and drops the prepared application, yet the
    // manifest stays known.
    EXPECT_EQ(updater().phase(), Phase::idle);
    EXPECT_FALSE(updater().prompt());
    EXPECT_TRUE(updater().preparedApp().isEmpty());
    EXPECT_TRUE(updater().latest().has_value());

    // An automatic check neither prepares nor announces the skipped build.
    updater().check(false);
    // The build is still found and reported as available. Automatic download is still on, so it is
    // the stored 241 that holds back the preparation and the prompt.
    EXPECT_EQ(updater().phase(), Phase::available);
    EXPECT_FALSE(updater().prompt());
    EXPECT_TRUE(updater().preparedApp().isEmpty());
}

// No check has run, so there is no build number to remember. The press must still close the prompt
// and end in idle.
TEST_F(UpdateSheetTest, SkipWithoutAManifestStoresNothing)
{
    UpdateSheetModel model(updater());
    updater().setPrompt(true);
    model.skip();
    EXPECT_FALSE(UpdaterSettings::updateSkippedBuild.stored().has_value());
    EXPECT_EQ(updater().phase(), Phase::idle);
    EXPECT_FALSE(updater().prompt());
}

// The pictures of the sheet in four phases, in both languages.
TEST_F(UpdateSheetTest, Pictures)
{
    UpdateSheetModel model(updater());
    UpdateManifest manifest = ScriptedUpdater::offered(QStringLiteral("2.5.0"), QStringLiteral("250"));
    manifest.notes = QStringLiteral("• Faster junk scans on large homes\n• The update button in the sidebar\n"
                                    "• Feedback with the makers' replies");
    const QString folder = SceneItems::screensDir(QStringLiteral("update"));
    for (const char *language : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        struct Shot
        {
            const char *name;
            Phase phase;
            double progress;
            QString failure;
        };
        // The failure text is shown as it is handed over, so it has to be given in the picture's
        // language here.
        const Shot shots[] = {
            {"available", Phase::available, 0, {}},
            {"downloading", Phase::downloading, 0.424, {}},
            {"ready", Phase::ready, 0, {}},
            {"failed", Phase::failed, 0,
             QString::fromLatin1(language) == QLatin1String("en") ? QStringLiteral("No permission to replace Pemmo")
                                                                  : QStringLiteral("没有权限替换Pemmo")},
        };
        for (const Shot &shot : shots) {
            updater().setResult(shot.phase, manifest);
            // setResult brings the manifest and the phase; this second call adds the progress and
            // the failure text.
            updater().setPhase(shot.phase, shot.progress, shot.failure);
            QQuickItem *sheet = loadSheet(model);
            ASSERT_NE(sheet, nullptr);
            // The window takes the height the sheet asks for in this phase, so the picture shows
            // all of it with no empty strip below.
            harness.window()->resize(460, int(sheet->implicitHeight()));
            // Gives names such as "en-available" and "zh-failed", eight pictures in all.
            SceneItems::savePicture(harness.window(), folder,
                                    QString::fromLatin1(language) + u'-' + QString::fromLatin1(shot.name));
        }
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// In the 460-point sheet the three buttons never lie over one another, also
// while the long "Continue in Background" stands beside the other two.
TEST_F(UpdateSheetTest, ButtonsNeverOverlap)
{
    UpdateSheetModel model(updater());
    // Maps a button's box into the root's coordinates, so buttons with different parents can be
    // compared. A missing button gives an empty rectangle, which intersects nothing, so the EXPECT
    // inside is what reports it.
    const auto rect = [&](const char *name) {
        QQuickItem *item = SceneItems::named(harness.root(), QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item ? item->mapRectToItem(harness.root(), QRectF(0, 0, item->width(), item->height())) : QRectF();
    };
    for (const char *language : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        // These phases cover the different button titles: "Later" or the long "Continue in
        // Background", beside "Download Update", "Restart to Update" or "Retry".
        for (Phase phase : {Phase::available, Phase::downloading, Phase::ready, Phase::failed}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(int(phase)));
            updater().setResult(phase, ScriptedUpdater::offered());
            updater().setPhase(phase, 0.4,
                               phase == Phase::failed ? QStringLiteral("Update server unavailable") : QString());
            ASSERT_NE(loadSheet(model), nullptr);
            SceneItems::settle();
            const QRectF skip = rect("updateSkip");
            const QRectF later = rect("updateLater");
            const QRectF primary = rect("updatePrimary");
            // Rectangles that merely touch don't count as intersecting.
            EXPECT_FALSE(skip.intersects(later));
            EXPECT_FALSE(skip.intersects(primary));
            EXPECT_FALSE(later.intersects(primary));
            // The row must also stay within the sheet: the primary button is checked at the right
            // edge and the skip button at the left.
            EXPECT_LE(primary.right(), harness.root()->width());
            EXPECT_GE(skip.left(), 0);
        }
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The header's texts come from the update server: a long version (or a long
// size line at the largest text) wraps inside the 24-point inset of the
// 460-point sheet instead of running past its edge, in both languages.
TEST_F(UpdateSheetTest, HeaderStaysInsideTheSheet)
{
    UpdateSheetModel model(updater());
    // 74 characters, of which the last 60 are one run of digits without a space, so the title
    // can't fit by breaking between words.
    const QString longVersion = QStringLiteral("2.5.0-preview.") + QString(60, u'9');
    for (const char *language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        updater().setResult(Phase::available, ScriptedUpdater::offered(longVersion, QStringLiteral("250")));
        QQuickItem *sheet = loadSheet(model);
        ASSERT_NE(sheet, nullptr);
        SceneItems::settle();
        for (const char *name : {"updateTitle", "updateSubtitle"}) {
            QQuickItem *text = SceneItems::named(harness.root(), QString::fromLatin1(name));
            ASSERT_NE(text, nullptr) << name;
            const QRectF box = text->mapRectToItem(sheet, QRectF(0, 0, text->width(), text->height()));
            // At a width of 460 the right edge may reach 436 points, plus half a point for
            // rounding.
            EXPECT_LE(box.right(), sheet->width() - 24 + 0.5) << name;
            // The item must be as tall as its wrapped text needs, or the lower lines would run
            // over what stands below.
            EXPECT_GE(text->height() + 0.5, text->implicitHeight()) << name;
        }
        QQuickItem *title = SceneItems::named(harness.root(), QStringLiteral("updateTitle"));
        // Shows that the version really was too long for one line; otherwise the checks above
        // would pass without any wrapping.
        EXPECT_GT(title->property("lineCount").toInt(), 1);
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}
