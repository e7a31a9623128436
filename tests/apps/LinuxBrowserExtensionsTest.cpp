// Browser extensions of a Linux home: the browsers' profiles in that home's
// places, no Safari asked for, and Firefox running under its other desktop id
// keeping its add-ons while the page removes another browser's extension.
#include "apps/BrowserExtensions.h"
#include "apps/ExtensionsModel.h"
#include "fixtures/LinuxHomeGenerator.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/FakeTools.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using BrowserExtensions::Ext;

// Runs the browser extension scan and the page's model over a generated Linux home, so that
// results are compared with files that really exist on disk. SetUp plants the profiles and keeps
// the manifest of their paths, and the tests read that manifest by position: Chromium's extension
// first, Firefox's last. One test calls the scan directly, the others go through a model that is
// reloaded and awaited before its rows are read. Removals are then judged twice, by the report the
// model sends and by what is left on disk.
class LinuxBrowserExtensionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        // A pluginkit that answers would show up in the list: it must not be asked.
        tools.add("pluginkit", "echo called >> \"$(dirname \"$0\")/calls\"; echo '+ x(1)'; echo ' Path = /A.appex'");
        m = fixtures::generateLinuxHome(home.path(), {});
    }
    void TearDown() override { Defaults::useMemoryBackend(); }

    TempHome home{TempHome::LinuxLayout{}};
    FakeTools tools;
    fixtures::LinuxHomeManifest m;
};

TEST_F(LinuxBrowserExtensionsTest, TheBrowsersOfTheHostInTheirProfiles)
{
    const QList<Ext> exts = BrowserExtensions::scan();
    // The loop below indexes the two-row table by the size of the scan, so a third extension would
    // read past its end; the test has to stop here.
    ASSERT_EQ(exts.size(), 2);
    struct Expected
    {
        const char *browser;
        const char *name;
        const char *version;
        const char *bundleID;
        QStringList alsoRunsAs;
    } expected[] = {
        {"Chromium", "Reader", "1.2", "chromium", {}},
        {"Firefox", "Blocker", "3.1", "firefox", {"firefox-esr"}},
    };
    for (qsizetype i = 0; i < exts.size(); ++i) {
        const Ext &ext = exts[i];
        const Expected &e = expected[i];
        EXPECT_EQ(ext.browser, QString::fromLatin1(e.browser));
        EXPECT_EQ(ext.name, QString::fromLatin1(e.name));
        EXPECT_EQ(ext.version, QString::fromLatin1(e.version));
        EXPECT_EQ(ext.bundleID, QString::fromLatin1(e.bundleID));
        EXPECT_EQ(ext.alsoRunsAs, e.alsoRunsAs);
        // value() gives an empty string for a missing index, so a short manifest fails this
        // comparison instead of crashing the test.
        EXPECT_EQ(ext.url, m.extensions.value(i));
        EXPECT_TRUE(ext.removable);
        EXPECT_TRUE(ext.snapshot.has_value());
    }
    // The fake writes this file beside itself whenever it is started, so its absence shows that it
    // never ran.
    EXPECT_FALSE(QFile::exists(tools.path() + "/calls"));
}

TEST_F(LinuxBrowserExtensionsTest, FirefoxRunningAsItsOtherIdKeepsItsAddOns)
{
    FakeRunningApps running;
    // Just the second id runs, not "firefox", so the block can come only from the ids in
    // alsoRunsAs.
    running.add(QStringLiteral("firefox-esr"), QStringLiteral("Firefox ESR"));
    // The model must not be reloaded before the running app is published, or Firefox would look
    // closed and its extension removable.
    ASSERT_TRUE(running.waitUntilPublished());
    ExtensionsModel model;
    awaitFinished(model.reload());
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.removableNowCount(), 1);
    const QVariantList rows = model.groupRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].toMap().value("blocked").toBool()); // Chromium
    EXPECT_TRUE(rows[1].toMap().value("blocked").toBool());  // Firefox
    EXPECT_EQ(rows[0].toMap().value("exts").toList().first().toMap().value("path").toString(), m.extensions.first());

    // Everything is selected while Firefox is blocked. The report below must still name Chromium's
    // extension alone.
    model.setAllSelected(true);
    FeedbackSpy reports(&model, Feedback::Kind::cleanup);
    awaitFinished(model.removeSelected());
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.first().first().value<RemoveResult>().removed, QStringList{m.extensions.first()});
    EXPECT_FALSE(QFile::exists(m.extensions.first()));
    EXPECT_TRUE(QFile::exists(m.extensions.last()));
}

// The undo of a removal (the toast's, the journal's) puts the extension back,
// and the page lists it again, removable, without being asked to look.
TEST_F(LinuxBrowserExtensionsTest, AnExtensionPutBackByItsUndoIsListedAgain)
{
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
    CleanHistory::attachTo(CleanRecords::shared());
    ExtensionsModel model;
    awaitFinished(model.reload());
    ASSERT_EQ(model.count(), 2);
    // Reads the model's list afresh at each call, so one lambda serves before the removal, after
    // it and while waiting for the undo.
    const auto listed = [&](const QString &path) {
        return std::any_of(model.exts().begin(), model.exts().end(),
                           [&](const Ext &ext) { return ext.url == path && ext.removable; });
    };
    const QString firefox = m.extensions.last();
    ASSERT_TRUE(listed(firefox));
    FeedbackSpy reports(&model, Feedback::Kind::cleanup);
    for (const Ext &ext : model.exts()) {
        if (ext.url == firefox) {
            awaitFinished(model.remove(ext));
            // The awaited removal changes the list being walked, so the loop must end here and not
            // step on.
            break;
        }
    }
    ASSERT_EQ(reports.count(), 1);
    const std::optional<QUuid> record = reports.first().first().value<RemoveResult>().recordID;
    ASSERT_TRUE(record);
    EXPECT_FALSE(listed(firefox));

    awaitFinished(CleanHistory::undoClean(*record));
    EXPECT_TRUE(QFile::exists(firefox));
    // No reload is asked for after the undo: the wait keeps events running for up to ten seconds,
    // and the model has to update itself in that time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed(firefox); }, 10000));
    CleanHistory::detachFrom(CleanRecords::shared());
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
}
