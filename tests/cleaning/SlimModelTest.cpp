// The caches-by-application model: the analysis, quitting and cleaning one
// application or a batch, the vendor folders held back while another app
// of the vendor runs, the batch confirmation's text, and the old backups.
#include "cleaning/SlimModel.h"
#include "CleaningTestSupport.h"
#include "cleaning/SlimBackups.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "platform/files/FileOps.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Runs SlimModel against files in a temporary home and a scripted set of running applications. The
// cleaning tests put cache folders on disk, wait for an analysis to fill results(), then call
// thin() or cleanSelected(), which work from those results. What happened is read back from the
// disk, from results() and from spies on the feedback signals, so a spy has to exist before the
// action it watches. The backup tests skip the analysis: they lay out bundles in the backups
// folder, construct a SlimModel of their own and restore by path.
constexpr qint64 mib = 1 << 20;

class SlimModelTest : public ::testing::Test
{
protected:
    // Some tests switch deleteMode to permanent and do not put it back. Without this removal the
    // next test in the same process would start with that setting.
    void SetUp() override { Defaults::shared().remove(QStringLiteral("deleteMode")); }

    // Only describes an application; no bundle is written to disk. The url matters most, since
    // results() is keyed by it: "Alpha" gives Applications/Alpha.app under the home.
    AppInfo app(const QString &name, const QString &bundleID)
    {
        AppInfo info;
        info.url = home.filePath(QStringLiteral("Applications/") + name + QStringLiteral(".app"));
        info.name = name;
        info.bundleID = bundleID;
        return info;
    }
    // A cache folder of `name` found by the real discovery.
    QString cacheOf(const QString &name)
    {
        // The one file is exactly 1 MiB, so the sizes expected in the tests are whole multiples of
        // mib. The folder is returned, not the file, because the folder is the item that gets
        // cleaned.
        home.makeFile(QStringLiteral("Library/Application Support/") + name + QStringLiteral("/Cache/data"), mib);
        return home.filePath(QStringLiteral("Library/Application Support/") + name + QStringLiteral("/Cache"));
    }
    void analyze(const QList<AppInfo> &apps)
    {
        model.analyze(apps);
        // lastAnalysis() is read after analyze() so that it refers to the run just started.
        awaitFinished(model.lastAnalysis());
        // A fatal assertion leaves only this helper; the calling test goes on after it.
        ASSERT_FALSE(model.analyzing());
    }
    QStringList trashed() const
    {
        return QDir(home.filePath(QStringLiteral(".Trash"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    // The order of these members matters: model comes last, so the home and the running
    // applications exist before it is built and are still there while it is destroyed.
    EnglishTexts english;
    TempHome home;
    FakeRunningApps running;
    SlimModel model;
};

} // namespace

TEST_F(SlimModelTest, AnalysisSkipsSystemAppsAndKeepsWhatWasFound)
{
    cacheOf(QStringLiteral("Alpha"));
    // Safari gets a cache folder too, so its absence from the results shows that it was skipped,
    // not that there was nothing to find.
    cacheOf(QStringLiteral("Safari"));
    const QList<AppInfo> apps = {app(QStringLiteral("Alpha"), QStringLiteral("com.vendor.alpha")),
                                 app(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari")),
                                 app(QStringLiteral("Empty"), QStringLiteral("com.vendor.empty"))};
    analyze(apps);
    // The total takes in all three applications passed, the skipped one as well, so progress ends
    // at 2 of 3 here.
    EXPECT_EQ(model.total(), 3);
    EXPECT_EQ(model.progress(), 2); // the system's application is not counted
    EXPECT_TRUE(model.analyzedOnce());
    // Empty was analysed but had no cache, and an application with nothing found gets no entry.
    EXPECT_EQ(model.results().keys(), QStringList{apps.first().url});
    // Nothing was selected by hand: found items start out selected, so Alpha's 1 MiB counts at
    // once.
    EXPECT_EQ(model.selectedBytes(), mib);
    EXPECT_EQ(model.actionInfo(), QStringLiteral("1 app · ") + formatBytes(mib) + QStringLiteral(" reclaimable"));
}

TEST_F(SlimModelTest, QuitThenCleanOrSkip)
{
    struct Case
    {
        const char *name;
        // Has no effect in the "not running" row, where no running copy is added at all.
        std::optional<int> quitAfterPolls; // none: the app never quits
        bool cleaned;
        // Also decides whether the application runs: 0 means it is never added to the running
        // ones.
        int polls;
    } cases[] = {
        {"not running", std::nullopt, true, 0},
        {"quits at the second look", 2, true, 2},
        {"never quits", std::nullopt, false, SlimModel::quitChecks},
    };
    int index = 0;
    for (const Case &c : cases) {
        // The rows share one home and one model, so each takes a fresh name (App0, App1, App2) to
        // keep its cache and results apart from the others'.
        const QString name = QStringLiteral("App%1").arg(index++);
        const AppInfo target = app(name, QStringLiteral("com.vendor.") + name.toLower());
        const QString cache = cacheOf(name);
        running.clear();
        if (c.polls > 0)
            running.addCopy(target.bundleID, name, target.url, c.quitAfterPolls);
        // The counter runs on across rows, so only the difference is compared. It is read before
        // the analysis, so the 0 expected in the first row covers analysis and cleaning together.
        const int pollsBefore = running.polls();
        analyze({target});
        // Created after the analysis, so the spies hold only what thin() reports.
        FeedbackSpy reported(&model, Feedback::Kind::cleanup);
        FeedbackSpy toasts(&model, Feedback::Kind::toast);

        awaitFinished(model.thin(target));
        // The marker of the application being worked on must be cleared on both ways out, cleaned
        // or skipped.
        EXPECT_FALSE(model.working().has_value()) << c.name;
        EXPECT_EQ(running.polls() - pollsBefore, c.polls) << c.name;
        EXPECT_EQ(QFile::exists(cache), !c.cleaned) << c.name;
        // A skipped application keeps its entry, so it can be tried again without a new analysis.
        EXPECT_EQ(model.results().contains(target.url), !c.cleaned) << c.name;
        if (c.cleaned) {
            ASSERT_EQ(reported.size(), 1) << c.name;
            EXPECT_EQ(reported.first().at(1).toString(), QStringLiteral("Slimmed “") + name + QStringLiteral("”"));
            EXPECT_TRUE(toasts.isEmpty()) << c.name;
        } else {
            EXPECT_TRUE(reported.isEmpty()) << c.name;
            ASSERT_EQ(toasts.size(), 1) << c.name;
            const Toast toast = toasts.first().first().value<Toast>();
            EXPECT_EQ(toast.title, QStringLiteral("“") + name + QStringLiteral("” didn't quit — skipped"));
            EXPECT_EQ(toast.detail, QStringLiteral("Quit it first, then try again"));
            EXPECT_EQ(toast.symbol, QStringLiteral("exclamationmark.circle.fill"));
        }
    }
    // A terminate request was sent, never anything stronger.
    EXPECT_FALSE(running.terminateRequests().isEmpty());
}

TEST_F(SlimModelTest, VendorFolderHeldWhileAnotherAppOfTheVendorRuns)
{
    const AppInfo wechat = app(QStringLiteral("WeChat"), QStringLiteral("com.tencent.xinWeChat"));
    const AppInfo qq = app(QStringLiteral("QQ"), QStringLiteral("com.tencent.qq"));
    const QString own = cacheOf(QStringLiteral("WeChat"));
    const QString shared = cacheOf(QStringLiteral("Tencent"));
    running.add(qq.bundleID, QStringLiteral("QQ"));
    analyze({wechat, qq});
    // Both folders are listed although QQ is already running: the vendor's folder is held back
    // when cleaning, not when analysing.
    ASSERT_EQ(model.results().value(wechat.url).items.size(), 2);

    awaitFinished(model.thin(wechat));
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(shared)); // QQ runs: the vendor's folder waits
    // The folder held back stays in the results, while the one cleaned has left them.
    EXPECT_EQ(model.results().value(wechat.url).items.size(), 1);
}

TEST_F(SlimModelTest, BatchCleansInOrderAndSelectionCounts)
{
    QList<AppInfo> apps;
    for (const QString &name : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}) {
        apps << app(name, QStringLiteral("com.vendor.") + name.toLower());
        cacheOf(name);
    }
    analyze(apps);
    // An unselected item does not count, and is left alone.
    const FileItem kept = model.results().value(apps.at(1).url).items.first();
    model.setItemSelected(apps.at(1).url, kept.id.toString(QUuid::WithoutBraces), false);
    // Three folders of 1 MiB were found and one is now unselected, which leaves 2 MiB.
    EXPECT_EQ(model.selectedBytes(), 2 * mib);

    FeedbackSpy reported(&model, Feedback::Kind::cleanup);
    QSignalSpy batch(&model, &SlimModel::batchRunningChanged);
    awaitFinished(model.cleanSelected(apps));
    // Two is reported as well, although its only item was unselected and nothing of it was
    // removed.
    ASSERT_EQ(reported.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reported.at(i).at(1).toString(), QStringLiteral("Slimmed “") + apps.at(i).name + QStringLiteral("”"));
    EXPECT_FALSE(model.batchRunning());
    // The signal fires once when the batch starts and once when it ends, not once for each
    // application.
    EXPECT_EQ(batch.size(), 2);
    EXPECT_EQ(model.results().keys(), QStringList{apps.at(1).url});
    EXPECT_TRUE(QFile::exists(kept.url));
}

// Deleted for good, a cache folder is held to what the analysis measured: one
// the app wrote into since stays, with what it wrote, and stays offered.
TEST_F(SlimModelTest, ACacheWrittenIntoSinceTheAnalysisIsNotDeletedForGood)
{
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    const AppInfo target = app(QStringLiteral("Alpha"), QStringLiteral("com.vendor.alpha"));
    const QString cache = cacheOf(QStringLiteral("Alpha"));
    ManualClock clock(QDateTime::currentDateTimeUtc().addSecs(-10)); // analysed a while ago
    // Only the analysis runs under this clock, which puts its time ten seconds before the write
    // below.
    Clock::install(&clock);
    analyze({target});
    // The clock is a local of this test, so it must be taken out before the test ends.
    Clock::install(nullptr);
    ASSERT_EQ(model.results().value(target.url).items.size(), 1);
    const QString written = home.makeFile(QStringLiteral("Library/Application Support/Alpha/Cache/written-since"), 10);

    FeedbackSpy reported(&model, Feedback::Kind::cleanup);
    awaitFinished(model.thin(target));
    // A run that removes nothing still reports a cleanup; the result says what was skipped, as
    // pairs of path and reason.
    ASSERT_EQ(reported.size(), 1);
    const RemoveResult result = reported.first().at(0).value<RemoveResult>();
    EXPECT_TRUE(result.removed.isEmpty());
    ASSERT_EQ(result.skipped.size(), 1);
    EXPECT_EQ(result.skipped.first().first, cache);
    EXPECT_EQ(result.skipped.first().second, QStringLiteral("Folder contents changed after scanning — rescan first"));
    EXPECT_TRUE(QFile::exists(written));
    // The folder is kept or deleted as a whole: the older file survives along with the new one.
    EXPECT_TRUE(QFile::exists(cache + QStringLiteral("/data")));
    EXPECT_EQ(model.results().value(target.url).items.size(), 1);
}

// The same model gives both texts, so confirmMessage() has to read deleteMode at each call instead
// of keeping it from construction.
TEST_F(SlimModelTest, UndoSentenceOnlyWhenItemsGoToTheTrash)
{
    EXPECT_TRUE(model.confirmMessage().endsWith(QStringLiteral("You can undo afterwards.")));
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    EXPECT_FALSE(model.confirmMessage().contains(QStringLiteral("undo")));
    EXPECT_TRUE(model.confirmMessage().endsWith(QStringLiteral("Running apps will be quit first.")));
}

// The backup goes back to where the current copy is, or to /Applications when there is none. A
// current copy is moved to the Trash first and is put back if the backup cannot be moved.
TEST_F(SlimModelTest, RestoreBackup)
{
    struct Case
    {
        const char *name;
        QString current; // logical place of the current copy; empty: none
        bool failMove;   // the backup cannot be moved
        // Left empty in the failing row, where it is not read.
        QString expectedPlace;
        QString expectedTitle;
    } cases[] = {
        {"current copy in ~/Applications", QStringLiteral("~/Applications/Foo.app"), false,
         QStringLiteral("~/Applications/Foo.app"), QStringLiteral("Restored Foo")},
        {"no current copy", QString(), false, QStringLiteral("/Applications/Foo.app"), QStringLiteral("Restored Foo")},
        {"the move fails", QStringLiteral("/Applications/Foo.app"), true, QString(), QStringLiteral("Restore failed")},
    };
    for (const Case &c : cases) {
        // A home for each row, so bundles restored or trashed in one row are not seen by the next.
        TempHome caseHome;
        // Turns a logical place into a path on disk: "~/Applications/Foo.app" loses its first two
        // characters and is joined to the home, while "/Applications/Foo.app" goes through
        // systemPath().
        const auto real = [&caseHome](const QString &logical) {
            return logical.startsWith(QLatin1Char('~')) ? caseHome.filePath(logical.mid(2))
                                                        : caseHome.systemPath(logical);
        };
        QDir().mkpath(caseHome.systemPath(QStringLiteral("/Applications"))); // always there on a Mac
        const QString backup = caseHome.makeFile(
            QStringLiteral("Library/Application Support/Dravelin/Backups/Foo.app/Contents/backup"), 10);
        // Two steps up from the marker file: Foo.app/Contents/backup, then Contents, then Foo.app.
        const QString backupBundle = QFileInfo(QFileInfo(backup).path()).path();
        QString currentFile;
        if (!c.current.isEmpty()) {
            // The files named current and backup tell the two copies apart once they have been
            // moved.
            currentFile = real(c.current) + QStringLiteral("/Contents/current");
            QDir().mkpath(QFileInfo(currentFile).path());
            QFile file(currentFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        SlimModel backups;
        ASSERT_EQ(backups.backups(), QStringList{backupBundle}) << c.name;
        // The fault hits only the backup's own path, so trashing the current copy still works and
        // the failure comes halfway, when there is something to put back.
        if (c.failMove)
            platform::setFileFaultForTesting(
                [backupBundle](const QString &path) { return path == backupBundle ? EIO : 0; });
        FeedbackSpy toasts(&backups, Feedback::Kind::toast);
        awaitFinished(backups.restoreBackup(backupBundle));
        // Cleared before the assertions, because a failing ASSERT leaves the test and the fault
        // would stay in force for later ones.
        platform::setFileFaultForTesting({});

        ASSERT_EQ(toasts.size(), 1) << c.name;
        EXPECT_EQ(toasts.first().first().value<Toast>().title, c.expectedTitle) << c.name;
        if (c.failMove) {
            EXPECT_TRUE(QFile::exists(currentFile)) << c.name; // back from the Trash
            EXPECT_TRUE(QFile::exists(backup)) << c.name;
            EXPECT_EQ(backups.backups().size(), 1) << c.name;
        } else {
            EXPECT_TRUE(QFile::exists(real(c.expectedPlace) + QStringLiteral("/Contents/backup"))) << c.name;
            EXPECT_TRUE(backups.backups().isEmpty()) << c.name;
            if (!currentFile.isEmpty()) {
                // The copy that was replaced is in the Trash, not overwritten.
                EXPECT_EQ(QDir(caseHome.filePath(QStringLiteral(".Trash")))
                              .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                              .size(),
                          1)
                    << c.name;
            }
        }
    }
}

TEST_F(SlimModelTest, OnlyRealBundleFoldersAreOfferedOrRestored)
{
    enum class Kind { bundle, linkToDocuments, plainFile, folderWithoutContents };
    const struct
    {
        const char *name;
        Kind kind;
        bool offered;
    } cases[] = {
        {"a bundle folder", Kind::bundle, true},
        {"a link to Documents", Kind::linkToDocuments, false},
        {"a plain file", Kind::plainFile, false},
        {"a folder that is no bundle", Kind::folderWithoutContents, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome caseHome;
        // The installed copy and the document are what a wrong restore would displace: the first
        // by trashing it to make room, the second by following the link.
        const QString installed = caseHome.makeFile(QStringLiteral("Applications/Foo.app/Contents/current"), 10);
        const QString document = caseHome.makeFile(QStringLiteral("Documents/report.pdf"), 10);
        const QString folder = caseHome.makeDir(QStringLiteral("Library/Application Support/Dravelin/Backups"));
        const QString backup = folder + QStringLiteral("/Foo.app");
        switch (c.kind) {
        case Kind::bundle:
            caseHome.makeFile(QStringLiteral("Library/Application Support/Dravelin/Backups/Foo.app/Contents/backup"),
                              10);
            break;
        case Kind::linkToDocuments:
            ASSERT_TRUE(QFile::link(caseHome.filePath(QStringLiteral("Documents")), backup));
            break;
        case Kind::plainFile:
            caseHome.makeFile(QStringLiteral("Library/Application Support/Dravelin/Backups/Foo.app"), 10);
            break;
        case Kind::folderWithoutContents:
            caseHome.makeFile(QStringLiteral("Library/Application Support/Dravelin/Backups/Foo.app/readme"), 10);
            break;
        }
        SlimModel backups;
        EXPECT_EQ(backups.backups(), c.offered ? QStringList{backup} : QStringList());
        FeedbackSpy toasts(&backups, Feedback::Kind::toast);
        // Called for the rows not offered too, so restoreBackup() must check the path itself and
        // not rely on backups() having listed it.
        awaitFinished(backups.restoreBackup(backup));
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts.first().first().value<Toast>().title,
                  c.offered ? QStringLiteral("Restored Foo") : QStringLiteral("Restore failed"));
        EXPECT_TRUE(QFile::exists(document));
        if (c.offered) {
            EXPECT_TRUE(QFile::exists(caseHome.filePath(QStringLiteral("Applications/Foo.app/Contents/backup"))));
        } else {
            // The installed copy stays in place, nothing went to the Trash.
            EXPECT_TRUE(QFile::exists(installed));
            EXPECT_TRUE(QDir(caseHome.filePath(QStringLiteral(".Trash"))).isEmpty());
            // exists() follows a link and looks at its target, so isSymLink() is asked as well to
            // recognise the link itself.
            EXPECT_TRUE(QFileInfo::exists(backup) || QFileInfo(backup).isSymLink());
        }
    }
}

TEST_F(SlimModelTest, RestoreRefusedWhileTheAppRuns)
{
    const QString backup =
        home.makeFile(QStringLiteral("Library/Application Support/Dravelin/Backups/Foo.app/Contents/backup"), 10);
    const QString bundle = QFileInfo(QFileInfo(backup).path()).path();
    const QString current = home.makeFile(QStringLiteral("Applications/Foo.app/Contents/current"), 10);
    // The running copy has the path of the installed bundle and never quits, so the restore has to
    // fail with both copies left in place.
    running.addCopy(QStringLiteral("com.vendor.foo"), QStringLiteral("Foo"),
                    home.filePath(QStringLiteral("Applications/Foo.app")), std::nullopt);
    SlimModel backups;
    FeedbackSpy toasts(&backups, Feedback::Kind::toast);
    awaitFinished(backups.restoreBackup(bundle));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().first().value<Toast>().title, QStringLiteral("Restore failed"));
    EXPECT_TRUE(QFile::exists(current));
    EXPECT_TRUE(QFile::exists(backup));
}
