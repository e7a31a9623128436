/*
 * Checks the texts, links and window of an about panel built from an updater, a window state and a
 * map of bundle values. Most tests put a manifest straight into the updater and read the panel's
 * answers back, so the panel has to follow its updater after construction. The language sits in
 * the process-wide Defaults and is read when a text is asked for, which is why the fixture sets
 * and removes it around each test. The last test leaves the fixture and uses the shared panel
 * through a QML engine, with a real window.
 */
#include "app/AboutPanel.h"
#include "app/AppEngine.h"
#include "app/WindowState.h"
#include "foundation/Bundle.h"
#include "foundation/Defaults.h"
#include "platform/desktop/Workspace.h"
#include "product/Updater.h"
#include "support/Printers.h"
#include "support/QmlWarnings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Takes the place of the desktop's workspace, so a link ends up in a list instead of a browser.
// Answering true makes each open look successful to the panel.
class RecordingWorkspace : public platform::Workspace
{
public:
    bool openURL(const QUrl &url) const override
    {
        opened << url.toString();
        return true;
    }
    // Mutable because openURL is const in the base class and still has to record.
    mutable QStringList opened;
};

class AboutPanelTest : public ::testing::Test
{
protected:
    // Members are constructed before SetUp runs, so the panel already exists when the language is
    // set. That works only because its texts are made on demand.
    void SetUp() override { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }
    void TearDown() override { Defaults::shared().remove(QStringLiteral("language")); }

    // Gives the updater a manifest with one note per line of `notes`. The phase stays upToDate
    // even with `available` set, so "2.1 available" has to come from comparing build numbers, not
    // from the phase.
    void setNotes(const char *notes, bool available = false)
    {
        // This build's number is "0": build 1 is newer.
        const UpdateManifest manifest{QStringLiteral("2.1"),
                                      available ? QStringLiteral("1") : QStringLiteral("0"),
                                      QStringLiteral("/u.zip"),
                                      QString(64, u'a'),
                                      1,
                                      QString::fromUtf8(notes),
                                      std::nullopt};
        updater.setResult(Updater::Phase::upToDate, manifest);
    }

    // The updater and window come before the panel, which is built from them. In this order they
    // are also destroyed after it.
    Updater updater{Updater::Options{}};
    WindowState window;
    AboutPanel panel{updater, window, QVariantMap{}};
};

} // namespace

TEST_F(AboutPanelTest, VersionTextsFallBackWhenTheBuildSetsNone)
{
    // The fixture's map is empty, so both fallbacks show: "dev" for the version and "0" for the
    // build.
    EXPECT_EQ(panel.versionText() + u' ' + panel.buildText(), QStringLiteral("Version dev (0)"));
    // A number under the version key does not count as a version. It falls back to "dev" instead
    // of turning into "3".
    EXPECT_EQ(Bundle::shortVersion({{QStringLiteral("CFBundleShortVersionString"), 3}}), QStringLiteral("dev"));
    const QVariantMap info{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.2")},
                           {QStringLiteral("CFBundleVersion"), QStringLiteral("88")}};
    AboutPanel versioned(updater, window, info);
    EXPECT_EQ(versioned.versionText() + u' ' + versioned.buildText(), QStringLiteral("Version 1.4.2 (88)"));
    // The same panel answers in the new language without being rebuilt.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(versioned.versionText(), QStringLiteral("版本 1.4.2"));
}

TEST_F(AboutPanelTest, NotesShowFourUntilSeeAll)
{
    // No manifest: no notes, no badge, the changelog link, and "Check".
    EXPECT_TRUE(panel.notes().isEmpty());
    EXPECT_EQ(panel.badge(), QString());
    EXPECT_EQ(panel.notesHeading(), QStringLiteral("What's New"));
    EXPECT_EQ(panel.updateTitle(), QStringLiteral("Check"));

    // Lines are trimmed and blank ones dropped: the six pieces between line breaks here leave
    // three notes.
    EXPECT_EQ(AboutPanel::releaseNotes(QStringLiteral("\n  First\n\n\t Second  \n   \nThird")),
              QStringList({"First", "Second", "Third"}));

    // Exactly four notes all fit, so there is nothing to expand and the toggle has no title.
    setNotes("a\nb\nc\nd");
    EXPECT_EQ(panel.visibleNotes().size(), 4);
    EXPECT_EQ(panel.notesToggleTitle(), QString());
    EXPECT_EQ(panel.badge(), QStringLiteral("upToDate"));
    EXPECT_EQ(panel.badgeText(), QStringLiteral("Up to date"));

    // The fifth note is one too many: the first four stay in order and the toggle appears. The
    // newer build also changes the heading to name its version.
    setNotes("a\nb\nc\nd\ne", true);
    EXPECT_EQ(panel.visibleNotes(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(panel.notesToggleTitle(), QStringLiteral("See All"));
    EXPECT_EQ(panel.notesHeading(), QStringLiteral("New in 2.1"));
    EXPECT_EQ(panel.badgeText(), QStringLiteral("2.1 available"));
    panel.toggleNotes();
    EXPECT_EQ(panel.visibleNotes().size(), 5);
    EXPECT_EQ(panel.notesToggleTitle(), QStringLiteral("Less"));
}

TEST_F(AboutPanelTest, LinksAndShareUseTheWebAddress)
{
    RecordingWorkspace workspace;
    platform::Workspace::install(&workspace);
    // Three calls, two links: an empty path opens the bare address, "/#faq" is appended to it, and
    // text that does not form a path opens nothing.
    panel.openWebsite(QString());
    panel.openWebsite(QStringLiteral("/#faq"));
    panel.openWebsite(QStringLiteral(" not a path"));
    // Taken out before the first ASSERT, which would leave the test on failure with a local object
    // still installed.
    platform::Workspace::install(nullptr);
    const QString base = AboutPanel::websiteAddress();
    ASSERT_TRUE(base.startsWith(QLatin1String("https://")));
    EXPECT_EQ(workspace.opened, QStringList({base, base + QStringLiteral("/#faq")}));

    EXPECT_EQ(panel.shareTitle(), QStringLiteral("Share"));
    panel.share();
    EXPECT_TRUE(panel.copied());
    EXPECT_EQ(panel.shareTitle(), QStringLiteral("Link Copied"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Try Pemmo, a cozy Mac helper: ") + base);
}

// Opening About twice shows one window, 420 pt wide and fixed.
TEST(AboutWindowTest, TwoShowsGiveOneWindow)
{
    // This test has no fixture, so it sets the language itself and removes it at the end.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // Opening About checks for an update unless the network features are off.
    Defaults::shared().setValue(QStringLiteral("networkFeatures"), false);
    // Declared before the engine, so it is there for everything the engine loads and is destroyed
    // after it.
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    AppEngine::configure(engine);
    // The module's types are registered once something imports it.
    QQmlComponent importer(&engine);
    importer.setData("import QtQml\nimport Vesk.App\nQtObject { property var panel: AboutPanel }", QUrl());
    std::unique_ptr<QObject> user(importer.create());
    ASSERT_NE(user, nullptr) << importer.errorString().toStdString();
    auto *panel = engine.singletonInstance<AboutPanel *>(qmlTypeId("Vesk.App", 1, 0, "AboutPanel"));
    // QML and C++ must get the same object; otherwise each side could open a window of its own.
    ASSERT_EQ(panel, &AboutPanel::shared());
    // Qt lists hidden top-level windows too, so a second About window would be counted even if it
    // were not showing.
    const auto aboutWindows = [] {
        int n = 0;
        for (QWindow *w : QGuiApplication::topLevelWindows())
            n += w->objectName() == QLatin1String("about");
        return n;
    };
    panel->show();
    QQuickWindow *first = panel->window();
    ASSERT_NE(first, nullptr) << warnings.messages().join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    // Closing only hides the window here: the next show has to bring back the same object, not
    // make another.
    first->close();
    panel->show();
    EXPECT_EQ(panel->window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(aboutWindows(), 1);
    EXPECT_EQ(first->width(), 420);
    EXPECT_GT(first->height(), 300);
    // Equal minimum and maximum sizes are what keep the user from resizing it.
    EXPECT_EQ(first->minimumWidth(), first->maximumWidth());
    EXPECT_EQ(first->minimumHeight(), first->maximumHeight());
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    Defaults::shared().remove(QStringLiteral("language"));
}
