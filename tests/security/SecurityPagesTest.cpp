/*
 * Loads the security views over real models, drives them by clicks and checks which items are
 * visible and what a fix does, mostly once in English and once in Chinese, with pictures saved
 * along the way. The fixture installs a manual clock, a data folder in the temporary home, canned
 * tool answers and three launch agents before a test makes its models. A test then loads a view,
 * waits for background work to end, lets the scene settle and only then counts items. Clock, data
 * store, language and code signatures are shared state, so they are put back afterwards.
 */
#include "foundation/Clock.h"
#include "foundation/DataStore.h"
#include "foundation/Defaults.h"
#include "platform/apps/CodeSignature.h"
#include "platform/files/Quarantine.h"
#include "security/ChangeGuard.h"
#include "security/OpenFixerModel.h"
#include "security/PermissionAudit.h"
#include "security/SecurityModel.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/FakeTools.h"
#include "support/Printers.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr qint64 GB = 1'000'000'000;

// The setting outlives the test that writes it, so the tests that loop over the languages end by
// setting "en" again.
void setLanguage(const char *lang)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
}

// Counts the visible items of that name in the visual tree, the root included. A hidden child is
// skipped with everything below it, while a match is still searched for further matches: one match
// holding two others gives 3.
int countNamed(QQuickItem *root, const QString &name)
{
    int n = root->objectName() == name && root->isVisible() ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        n += child->isVisible() ? countNamed(child, name) : 0;
    return n;
}

class SecurityPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before a test makes its models, so that they start on the manual clock and on
        // the data folder in this home.
        Clock::install(&clock);
        DataStore::useFolder(home.filePath(QStringLiteral("Library/Application Support/Vesk")));
        // Gatekeeper and FileVault off, System Integrity Protection unreadable.
        tools.add(QStringLiteral("spctl"), "echo 'assessments disabled'\n");
        tools.add(QStringLiteral("fdesetup"), "echo 'FileVault is Off.'\n");
        tools.add(QStringLiteral("socketfilterfw"), "echo 'Firewall is enabled. (State = 1)'\n");
        tools.add(QStringLiteral("profiles"), "echo 'MDM enrollment: No'\n");
        // Each agent is made to give one finding: a com.apple label on a program not signed by
        // Apple, a program in a hidden folder, and a program that doesn't exist. Adding one here
        // changes the count the check tab is tested for.
        agent(QStringLiteral("com.apple.updater"), QStringLiteral("Tools/updater"), true);
        agent(QStringLiteral("com.vendor.helper"), QStringLiteral(".local/lib/helper"), true);
        agent(QStringLiteral("com.gone.sync"), QStringLiteral("Gone.app/Contents/MacOS/sync"), false);
        // Keyed by the program's path. Signed but not as Apple's, which is what makes the
        // com.apple.updater label a false one.
        platform::setCodeSignatureForTests(home.filePath(QStringLiteral("Tools/updater")),
                                           platform::CodeSignatureInfo{true, false, QStringLiteral("X1")});
    }
    void TearDown() override
    {
        platform::setCodeSignatureForTests(home.filePath(QStringLiteral("Tools/updater")), std::nullopt);
        // Leaves the folder in the home before the home itself is destroyed with the fixture.
        DataStore::useMemoryBackend();
        // The clock is a member of the fixture, so the installed pointer must be dropped before
        // the member goes.
        Clock::install(nullptr);
    }

    // Here `program` is relative to the home; the absolute path is put together only for the
    // property list.
    void agent(const QString &label, const QString &program, bool present)
    {
        const QString folder = home.filePath(QStringLiteral("Library/LaunchAgents"));
        QDir().mkpath(folder);
        QFile f(folder + u'/' + label + QStringLiteral(".plist"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Label</key><string>" + label.toUtf8()
                + "</string><key>Program</key><string>" + home.filePath(program).toUtf8() + "</string></dict></plist>");
        if (present)
            home.makeFile(program, 10);
    }

    TempHome home;
    // Stands still until a test calls advance(), so the time between two observations is exactly
    // what the test says.
    ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC)};
    FakeTools tools;
};

} // namespace

TEST_F(SecurityPagesTest, TheCheckAndTheAlertsInBothLanguages)
{
    const QString folder = SceneItems::screensDir(QStringLiteral("security"));
    FakeAdminShell::Scope admin;
    // The prompt is turned down, but the line asked for is still recorded in `lines`, which is
    // what the test reads.
    admin->accept = false;
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        // The guard's state is kept in the data folder. Left there, the second language would
        // start from what the first round's guard had learned and not from nothing.
        QFile::remove(home.filePath(QStringLiteral("Library/Application Support/Vesk/ChangeGuard/state.json")));
        SecurityModel check;
        ChangeGuard guard;
        PermissionAudit permissions;
        // Three alerts since the guard learned the launch items.
        guard.observe({{QStringLiteral("com.a.agent")}, 120 * GB, {}});
        // Twenty minutes later a second label has appeared and the figure has fallen from 120 to
        // 105 GB.
        clock.advance(20 * 60 * 1000);
        guard.observe({{QStringLiteral("com.a.agent"), QStringLiteral("com.new.agent")}, 105 * GB, {}});
        // The same process is seen three times, one minute apart. These observations carry no
        // launch items and no disk figure.
        for (int i = 0; i < 3; ++i) {
            clock.advance(60 * 1000);
            guard.observe({{}, std::nullopt, {{7, 1, QStringLiteral("Renderer"), 96, false}}});
        }
        ASSERT_EQ(guard.unseenCount(), 3);

        // Declared after the three models, so it is destroyed before them and the view never
        // outlives the objects it is bound to.
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Security"), QStringLiteral("SecurityView"),
                                        {{QStringLiteral("check"), QVariant::fromValue(&check)},
                                         {QStringLiteral("guard"), QVariant::fromValue(&guard)},
                                         {QStringLiteral("permissions"), QVariant::fromValue(&permissions)}},
                                        QSize(900, 760));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        // Shown with new alerts: the alerts come first and count as reviewed.
        EXPECT_EQ(view->property("tab").toString(), QStringLiteral("alerts"));
        EXPECT_EQ(guard.unseenCount(), 0);
        // The test never calls scan() itself: showing the view is what sets the check and the
        // permission audit going.
        ASSERT_TRUE(awaitUntil([&] { return check.scannedOnce() && permissions.loaded(); }));
        SceneItems::settle();
        // Reviewed alerts stay in the list, so all three are shown although none is unseen any
        // more.
        EXPECT_EQ(countNamed(view, QStringLiteral("guardEvent")), 3);
        SceneItems::savePicture(harness.window(), folder, QString::fromLatin1(lang) + QStringLiteral("-events"));

        SceneItems::click(harness.window(), view, QStringLiteral("securityTab_check"));
        // One for each launch agent written in SetUp().
        EXPECT_EQ(countNamed(view, QStringLiteral("securityFinding")), 3);
        EXPECT_NE(SceneItems::named(view, QStringLiteral("securityFix_gatekeeper")), nullptr);
        EXPECT_NE(SceneItems::named(view, QStringLiteral("securityFix_fileVault")), nullptr);
        EXPECT_EQ(SceneItems::named(view, QStringLiteral("securityFix_firewall")), nullptr); // it is on
        EXPECT_NE(SceneItems::named(view, QStringLiteral("permissionsUnavailable")), nullptr);
        SceneItems::savePicture(harness.window(), folder, QString::fromLatin1(lang) + QStringLiteral("-findings"));

        // Gatekeeper's fix is its fixed administrator line, asked for once.
        SceneItems::click(harness.window(), view, QStringLiteral("securityFix_gatekeeper"));
        // The click only starts the fix; the recorded line is read once things are quiet.
        ASSERT_TRUE(awaitQuiet());
        // value() gives an empty string when no line was recorded, so the test fails here without
        // an index out of range.
        EXPECT_EQ(admin->lines.value(admin->lines.size() - 1), QStringLiteral("/usr/sbin/spctl --master-enable"));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    // The administrator is shared by both rounds, so 2 means one request per language and none
    // asked twice.
    EXPECT_EQ(admin->lines.size(), 2);
    setLanguage("en");
}

TEST_F(SecurityPagesTest, TheFixerForAnAppAndAZipInBothLanguages)
{
    const QString folder = SceneItems::screensDir(QStringLiteral("openFixer"));
    const QString app = home.makeDir(QStringLiteral("Downloads/Sketchbook.app"));
    // The mark is the first of the two reasons expected below. The app itself is just an empty
    // folder, which accounts for the other, the signature.
    ASSERT_TRUE(platform::Quarantine::markForTests(app));
    const QString zip = home.makeDir(QStringLiteral("Downloads")) + QStringLiteral("/photos.zip");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_TEST_FIXTURES "/openFixer/gbk-names.zip"), zip));
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        setLanguage(lang);
        OpenFixerModel fixer;
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Security"), QStringLiteral("OpenFixerView"),
                                        {{QStringLiteral("model"), QVariant::fromValue(&fixer)}}, QSize(900, 620));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        // Nothing has been inspected yet, so the idle state has to be showing.
        ASSERT_NE(SceneItems::named(view, QStringLiteral("openFixerIdle")), nullptr);

        fixer.inspect(app);
        ASSERT_TRUE(awaitQuiet());
        SceneItems::settle();
        EXPECT_EQ(countNamed(view, QStringLiteral("openFixerReason")), 2); // the mark, the signature
        SceneItems::savePicture(harness.window(), folder, QString::fromLatin1(lang) + QStringLiteral("-app"));
        // The fix asks first; cancelling changes nothing, confirming removes the mark.
        auto *dialog = view->findChild<QObject *>(QStringLiteral("openFixerConfirm"));
        ASSERT_NE(dialog, nullptr);
        // The order matters. The check for the mark at the start of the second pass is also the
        // proof that cancelling in the first left it in place.
        for (const char *answer : {"cancel", "confirm"}) {
            SceneItems::click(harness.window(), view, QStringLiteral("openFixerFix"));
            ASSERT_TRUE(dialog->property("visible").toBool());
            EXPECT_TRUE(platform::Quarantine::isMarked(app));
            // Calls the dialog's own method of that name, cancel or confirm, in place of a click
            // on its button.
            QMetaObject::invokeMethod(dialog, answer);
            ASSERT_TRUE(awaitQuiet());
            SceneItems::settle();
        }
        EXPECT_FALSE(platform::Quarantine::isMarked(app));
        EXPECT_EQ(fixer.phase(), QStringLiteral("done"));
        // Confirming has removed the mark from the app that both languages share, so it is set
        // again for the next round.
        ASSERT_TRUE(platform::Quarantine::markForTests(app));

        // The same model goes straight from a finished fix to another file, so the entries must
        // replace what was shown for the app.
        fixer.inspect(zip);
        ASSERT_TRUE(awaitQuiet());
        SceneItems::settle();
        EXPECT_EQ(countNamed(view, QStringLiteral("openFixerEntry")), 2);
        SceneItems::savePicture(harness.window(), folder, QString::fromLatin1(lang) + QStringLiteral("-zip"));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    setLanguage("en");
}

// A launch item whose label is longer than its line is cut at its end and
// shown whole when the pointer rests on it.
TEST_F(SecurityPagesTest, ACutLaunchItemLabelIsShownWholeOnHover)
{
    const QString label = QStringLiteral("com.example.studio-render-farm-coordinator.background-asset-synchronisation"
                                         ".service-for-large-distributed-teams");
    // The program lies in a hidden folder, so the item becomes a finding and gets a row whose
    // title can be looked at.
    agent(label, QStringLiteral(".local/lib/farm"), true);
    SecurityModel check;
    ChangeGuard guard;
    PermissionAudit permissions;
    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Security"), QStringLiteral("SecurityView"),
                                    {{QStringLiteral("check"), QVariant::fromValue(&check)},
                                     {QStringLiteral("guard"), QVariant::fromValue(&guard)},
                                     {QStringLiteral("permissions"), QVariant::fromValue(&permissions)}},
                                    QSize(700, 760));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    ASSERT_TRUE(awaitUntil([&] { return check.scannedOnce() && permissions.loaded(); }));
    SceneItems::click(harness.window(), view, QStringLiteral("securityTab_check"));
    SceneItems::settle();
    // Row titles share one object name, so the right one is picked by its full text; `text` keeps
    // the whole label even when the line is drawn cut.
    QQuickItem *title = SceneItems::find(view, [&](const QQuickItem &item) {
        return item.objectName() == QStringLiteral("securityRowTitle") && item.property("text").toString() == label;
    });
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->property("truncated").toBool());
    // ToolTip is an attached property, and its name can only be resolved with the QML context of
    // the title.
    const QQmlProperty tip(title, QStringLiteral("ToolTip.visible"), qmlContext(title));
    ASSERT_TRUE(tip.isValid());
    // Read before the pointer moves, so that the later true can only come from hovering.
    EXPECT_FALSE(tip.read().toBool());
    // Aims 20 to the right of the title's left edge at half its height, turned into the window's
    // coordinates, which is what mouseMove() takes.
    QTest::mouseMove(harness.window(), title->mapToScene(QPointF(20, title->height() / 2)).toPoint());
    SceneItems::settle();
    EXPECT_TRUE(tip.read().toBool());
    EXPECT_EQ(QQmlProperty::read(title, QStringLiteral("ToolTip.text"), qmlContext(title)).toString(), label);
}
