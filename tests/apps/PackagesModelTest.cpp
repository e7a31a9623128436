/*
 * Tests how a model of installer packages loads its groups, removes one and reports the outcome. A
 * typical test fills a temporary home and a fake package utility, loads, removes a group, then
 * looks at the feedback, the files, the administrator line and the journal. The order inside a
 * removal is the main rule checked: leftovers go first, the line that stops jobs and forgets
 * receipts runs only if no leftover was refused, and a fresh scan ends it.
 */
#include "apps/PackagesModel.h"
#include "apps/FakePkgutil.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "platform/processes/ToolPaths.h"
#include "platform/volumes/MountedVolumes.h"
#include "support/Await.h"
#include "support/FakeAdminShell.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray launchPlist(const QString &label)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                          "<key>Label</key><string>%1</string></dict></plist>")
        .arg(label.toHtmlEscaped())
        .toUtf8();
}

// A fixture system with fake receipts, a scripted administrator shell and an
// empty journal, in English.
struct Packages
{
    // Members are destroyed in reverse order, so the model goes first, while the home, the fake
    // utility and the shell it works with still exist. Keep the model last.
    TempHome home;
    FakePkgutil pkgutil;
    FakeAdminShell::Scope shell;
    PackagesModel model;

    // Settings and journal are shared between tests, so traces of an earlier one are cleared here.
    // A test that needs its own whitelist or deleteMode must set it after building this struct, or
    // the value is wiped.
    Packages()
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Journal::removeStored();
        Defaults::shared().remove(QStringLiteral("whitelist"));
        Defaults::shared().remove(QStringLiteral("deleteMode"));
    }
    ~Packages() { Defaults::shared().remove(QStringLiteral("whitelist")); }

    void file(const QString &logical, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(home.systemPath(logical)).path());
        QFile f(home.systemPath(logical));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    // Loading can outlast the call, so events are run until the model is no longer loading, for at
    // most 30 seconds.
    void load()
    {
        model.load();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model.loading(); }, 30000));
    }

    // Points into the model's current list. A load or removal can replace that list, so ask again
    // afterwards instead of keeping the pointer.
    const PackageGroup *group(const QString &id) const
    {
        for (const PackageGroup &g : model.groups()) {
            if (g.id == id)
                return &g;
        }
        return nullptr;
    }

    // Removes a group and waits until the scan it ends with is applied.
    void remove(const PackageGroup &g)
    {
        // Two waits are needed: the first covers the removal, the second the scan that follows.
        // Only then do the groups show the result.
        awaitFinished(model.remove(g));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model.loading(); }, 30000));
        EXPECT_TRUE(model.working().isEmpty());
    }

    // The path goes through toolPath so that the expected text names the tool in force, which may
    // be a fake. The id is put between the quotes as it is, so it must not contain an apostrophe.
    QString forgetCommand(const QString &id) const
    {
        return platform::toolPath(QStringLiteral("/usr/sbin/pkgutil")) + QStringLiteral(" --forget '") + id
               + QStringLiteral("' >/dev/null 2>&1");
    }
};

} // namespace

TEST(PackagesModelTest, LaunchJobsAndTheAdministratorLine)
{
    Packages p;
    p.file("/Library/LaunchDaemons/com.x.daemon.plist", launchPlist("L"));
    p.file("/Library/LaunchAgents/com.x.agent.plist", launchPlist("L"));
    p.file("/Library/LaunchAgents/com.x.quote.plist", launchPlist("it's"));
    p.file("/Library/LaunchAgents/com.x.broken.plist", "not a list");
    p.file("/Library/Application Support/X/data");

    const QList<PackageGroup::Leftover> leftovers = {
        {"/Library/Application Support/X", 1},          {"/Library/LaunchDaemons/com.x.daemon.plist", 1},
        {"/Library/LaunchAgents/com.x.agent.plist", 1}, {"/Library/LaunchAgents/com.x.broken.plist", 1},
        {"/Library/LaunchAgents/com.x.quote.plist", 1},
    };
    // Each readable launch plist gives its label and whether it is a daemon: true under
    // LaunchDaemons, false under LaunchAgents. The order of the leftovers is kept, and the data
    // folder and the broken plist are passed over. L appears twice because the two jobs belong to
    // different launchd domains.
    const QList<std::pair<QString, bool>> jobs = PackagesModel::launchJobs(leftovers);
    const QList<std::pair<QString, bool>> expected = {{"L", true}, {"L", false}, {"it's", false}};
    EXPECT_EQ(jobs, expected);

    // Jobs are stopped before receipts are forgotten. Semicolons let a later step run when an
    // earlier one fails, and the closing true makes the line succeed whatever happened. A daemon
    // is addressed in system, an agent in gui/ plus the user id, here 501.
    EXPECT_EQ(PackagesModel::adminLine(jobs.mid(0, 2), {"ID"}, 501, "/usr/sbin/pkgutil"),
              "/bin/launchctl bootout system/'L' 2>/dev/null; /bin/launchctl bootout gui/501/'L' 2>/dev/null; "
              "/usr/sbin/pkgutil --forget 'ID' >/dev/null 2>&1; true");
    // The shell sees a label with a quote as one word.
    EXPECT_EQ(PackagesModel::adminLine(jobs.mid(2), {}, 501, "/usr/sbin/pkgutil"),
              "/bin/launchctl bootout gui/501/'it'\\''s' 2>/dev/null; true");
}

TEST(PackagesModelTest, RemovingAGroupTrashesStopsForgetsAndNotes)
{
    Packages p;
    p.file("/Library/LaunchDaemons/com.gone.helper.plist", launchPlist("com.gone.helper"));
    p.file("/Library/Application Support/Gone/data", QByteArray(5000, 'g'));
    p.pkgutil.add("com.gone.app",
                  {"Applications/Gone.app/Contents/MacOS/Gone", "Library/LaunchDaemons/com.gone.helper.plist",
                   "Library/Application Support/Gone/data"});
    p.load();
    const PackageGroup *gone = p.group("com.gone.app");
    ASSERT_NE(gone, nullptr);
    ASSERT_EQ(gone->leftovers.size(), 2);
    // Rows count products, not paths: two leftovers, one row.
    EXPECT_EQ(p.model.leftoverRows().size(), 1);

    FeedbackSpy reported(&p.model, Feedback::Kind::cleanup);
    FeedbackSpy toasts(&p.model, Feedback::Kind::toast);
    p.remove(*gone);

    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first().at(1).toString(), "Removed");
    EXPECT_FALSE(QFileInfo::exists(p.home.systemPath("/Library/Application Support/Gone")));
    EXPECT_TRUE(QFileInfo::exists(p.home.filePath(".Trash/Gone")));
    EXPECT_TRUE(QFileInfo::exists(p.home.filePath(".Trash/com.gone.helper.plist")));
    // One entry means one administrator request for both the job and the receipt. The plist has
    // been moved to the Trash by the end, yet its label must still reach this line.
    EXPECT_EQ(p.shell->lines, QStringList{"/bin/launchctl bootout system/'com.gone.helper' 2>/dev/null; "
                                          + p.forgetCommand("com.gone.app") + "; true"});
    EXPECT_FALSE(p.pkgutil.knows("com.gone.app"));
    EXPECT_TRUE(toasts.isEmpty()); // the removal's own toast says it

    const QList<JournalEntry> journal = Journal::load();
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.first().title, "Cleared install record of Gone");
    EXPECT_EQ(journal.first().detail, "com.gone.app");
    EXPECT_EQ(journal.first().symbol, "shippingbox");
    EXPECT_EQ(journal.first().page, "packages");
    EXPECT_TRUE(p.model.groups().isEmpty());
}

TEST(PackagesModelTest, AFailedLeftoverStopsBeforeTheAdministratorLine)
{
    Packages p;
    p.file("/Library/Application Support/Kept/data");
    p.pkgutil.add("com.kept.app", {"Applications/Kept.app/x", "Library/Application Support/Kept/data"});
    p.load();
    const PackageGroup *kept = p.group("com.kept.app");
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->leftovers.size(), 1);
    // Excluded after the scan: the engine refuses it.
    Defaults::shared().setValue(QStringLiteral("whitelist"),
                                QStringList{p.home.systemPath("/Library/Application Support/Kept")});

    FeedbackSpy reported(&p.model, Feedback::Kind::cleanup);
    p.remove(*kept);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_FALSE(reported.first().at(0).value<RemoveResult>().failed.isEmpty());
    // With the folder refused, the receipt must survive too: it is what ties those files to a
    // product, and a later scan of receipts could not list them without it.
    EXPECT_TRUE(p.shell->lines.isEmpty());
    EXPECT_TRUE(p.pkgutil.knows("com.kept.app"));
    EXPECT_TRUE(Journal::load().isEmpty());
}

// Deleted for good, a leftover folder is held to what the scan measured: one
// written into since stays with what was written, and so does its receipt.
TEST(PackagesModelTest, ALeftoverWrittenIntoSinceTheScanIsNotDeletedForGood)
{
    Packages p;
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    p.file("/Library/Application Support/Kept/data", QByteArray(5000, 'k'));
    p.pkgutil.add("com.kept.app", {"Applications/Kept.app/x", "Library/Application Support/Kept/data"});
    // Puts the scan ten seconds into the past, so the file written below is clearly later than it;
    // within one instant the two times could not be told apart.
    ManualClock clock(QDateTime::currentDateTimeUtc().addSecs(-10)); // scanned a while ago
    Clock::install(&clock);
    p.load();
    // Taken out before the removal, so that only the scan sees the earlier time, and before the
    // local clock goes out of scope.
    Clock::install(nullptr);
    const PackageGroup *kept = p.group("com.kept.app");
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->leftovers.size(), 1);
    p.file("/Library/Application Support/Kept/written-since");

    FeedbackSpy reported(&p.model, Feedback::Kind::cleanup);
    p.remove(*kept);
    ASSERT_EQ(reported.size(), 1);
    const RemoveResult result = reported.first().at(0).value<RemoveResult>();
    EXPECT_TRUE(result.removed.isEmpty());
    ASSERT_EQ(result.skipped.size(), 1);
    EXPECT_EQ(result.skipped.first().second, "Folder contents changed after scanning — rescan first");
    EXPECT_TRUE(QFileInfo::exists(p.home.systemPath("/Library/Application Support/Kept/written-since")));
    EXPECT_TRUE(QFileInfo::exists(p.home.systemPath("/Library/Application Support/Kept/data")));
    // A skipped leftover holds back the administrator line just as a failed one does.
    EXPECT_TRUE(p.shell->lines.isEmpty());
    EXPECT_TRUE(p.pkgutil.knows("com.kept.app"));
}

TEST(PackagesModelTest, ClearingARecordOnlyGroupReportsWhatIsGone)
{
    // The accept field is the answer to the administrator prompt. The journal field also stands
    // for the group being gone afterwards: here a record is written exactly when the receipt has
    // disappeared.
    struct Case
    {
        const char *name;
        bool accept;
        bool stays; // the utility does not forget it
        QString toast;
        QString symbol;
        bool journal;
    };
    const Case cases[] = {
        {"cleared", true, false, "Cleared Tool's install record", "checkmark.circle.fill", true},
        {"not forgotten", true, true, "Couldn't clear Tool's install record", "exclamationmark.triangle", false},
        {"declined", false, false, "Cancelled", "xmark.circle", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Packages p;
        p.pkgutil.add("com.vendor.tool", {"Library/Application Support/Vanished/x"});
        if (c.stays)
            p.pkgutil.keep("com.vendor.tool");
        p.shell->accept = c.accept;
        p.load();
        const PackageGroup *tool = p.group("com.vendor.tool");
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(tool->leftovers.isEmpty());
        EXPECT_EQ(p.model.recordOnlyRows().size(), 1);

        FeedbackSpy reported(&p.model, Feedback::Kind::cleanup);
        FeedbackSpy toasts(&p.model, Feedback::Kind::toast);
        p.remove(*tool);
        // No files are removed, so a toast carries the outcome instead of a cleanup report. The
        // line is recorded even when the prompt is declined. In the second case its closing true
        // hides that the receipt is still there, so the exit status cannot tell success from
        // failure.
        EXPECT_TRUE(reported.isEmpty());
        EXPECT_EQ(p.shell->lines, QStringList{p.forgetCommand("com.vendor.tool") + "; true"});
        ASSERT_EQ(toasts.size(), 1);
        const Toast toast = toasts.first().at(0).value<Toast>();
        EXPECT_EQ(toast.title, c.toast);
        EXPECT_EQ(toast.symbol, c.symbol);
        EXPECT_EQ(Journal::load().size(), c.journal ? 1 : 0);
        EXPECT_EQ(p.group("com.vendor.tool") == nullptr, c.journal);
    }
}

// An undo of a removal made here, from the toast or the journal, puts the
// leftovers back: the page lists them again. An undo of another page's
// record leaves the list as it is.
TEST(PackagesModelTest, AnUndoListsTheRestoredLeftoversAgain)
{
    // Stored and remembered records are both emptied so that no earlier one is seen, and the
    // history is attached before the removal so that it can be undone later.
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
    CleanHistory::attachTo(CleanRecords::shared());
    Packages p;
    p.file("/Library/Application Support/Back/data", QByteArray(5000, 'b'));
    p.pkgutil.add("com.back.app", {"Applications/Back.app/x", "Library/Application Support/Back/data"});
    p.shell->accept = false; // the receipt stays, so the product stays listed
    p.load();
    const PackageGroup *back = p.group("com.back.app");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->leftovers.size(), 1);

    FeedbackSpy reported(&p.model, Feedback::Kind::cleanup);
    p.remove(*back);
    ASSERT_EQ(reported.size(), 1);
    const std::optional<QUuid> record = reported.first().at(0).value<RemoveResult>().recordID;
    ASSERT_TRUE(record);
    ASSERT_NE(p.group("com.back.app"), nullptr);
    EXPECT_TRUE(p.group("com.back.app")->leftovers.isEmpty());

    QSignalSpy loading(&p.model, &PackagesModel::loadingChanged);
    // A random id belongs to no removal made by this model, so no scan may start. Events are
    // processed before the check, since a queued delivery would otherwise not have arrived yet.
    emit CleanHistory::shared().trashedItemsRestored(QUuid::createUuid(), true, {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(loading.isEmpty());

    awaitFinished(CleanHistory::undoClean(*record));
    EXPECT_TRUE(QFileInfo::exists(p.home.systemPath("/Library/Application Support/Back/data")));
    // The undo can finish before the scan it sets off, so the wait covers both the scan and the
    // leftover's return. The null check must come before the leftovers are read.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !p.model.loading() && p.group("com.back.app") && p.group("com.back.app")->leftovers.size() == 1; },
        30000));
    CleanHistory::detachFrom(CleanRecords::shared());
    CleanHistory::removeStored();
    CleanHistory::resetMemo();
}

TEST(PackagesModelTest, AnUnreadableReceiptListIsNotAnAllClear)
{
    Packages p;
    p.pkgutil.add("com.vendor.tool", {"Library/Application Support/Vanished/x"});
    // The fake still knows the receipt, but with its script gone the list cannot be read. The
    // model then counts as loaded with no groups, and only the failure text tells this from a
    // system without leftovers.
    QFile::remove(p.pkgutil.scriptPath());
    p.load();
    EXPECT_TRUE(p.model.loaded());
    EXPECT_TRUE(p.model.groups().isEmpty());
    EXPECT_FALSE(p.model.failureText().isEmpty());
}
