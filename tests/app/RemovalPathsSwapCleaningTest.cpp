// The cleaning pages' removal paths under the swap-after-scan attack
// (support/SwapAttack): the junk clean-up with the categories its scan brings
// (caches, leftovers of removed applications, the AI applications' caches,
// the deep scan's), also as the administrator; the caches of an application
// slimmed; an old slimming backup put back or moved to the Trash; and the
// chat files.
#include "cleaning/ChatCleaner.h"
#include "cleaning/ChatModel.h"
#include "cleaning/JunkModel.h"
#include "cleaning/SlimModel.h"
#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/FakeSystemStatus.h"
#include "support/FakeTools.h"
#include "support/FeedbackSpy.h"
#include "support/SwapAttack.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One object holds the fakes a junk row needs, so they start and end together. The real stat is
// added in the constructor body, once the tools member exists.
struct JunkFakes
{
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeRunningApps running;
    FakeTools tools;
    JunkFakes() { addRealStat(tools); }
};

// Plants `files` (home-relative, a few kilobytes each) for a junk scan.
std::function<std::shared_ptr<void>(TempHome &)> plantFiles(const QStringList &files, qint64 bytes = 4096)
{
    // Both values are captured by copy, because the function runs long after junkRow and its
    // temporary list are gone.
    return [files, bytes](TempHome &home) {
        for (const QString &file : files)
            home.makeFile(file, bytes);
        // A shared_ptr<void> made from make_shared still destroys a JunkFakes, so the fakes last
        // as long as the caller holds this handle.
        return std::make_shared<JunkFakes>();
    };
}

// The junk page: scans, selects exactly what the scan offered at the
// attack's place, cleans with the administrator retry the page asks for.
std::optional<RemoveResult> cleanJunk(SwapAttack &attack, const QString &offered)
{
    JunkModel model;
    awaitFinished(model.startScanFuture());
    // Any ticks the scan made itself are dropped, so the clean-up acts on the offered item alone
    // and its result speaks for that item.
    model.clearSelection();
    QStringList seen;
    bool found = false;
    // The search goes on after a match, so an item listed under two categories is ticked in both.
    // Meanwhile it gathers each "category: path" pair for the failure message.
    for (int c = 0; c < model.categories().size(); ++c) {
        // A copy: a tick may give the model categories of their own.
        const QList<FileItem> items = model.categories().at(c).items;
        for (int i = 0; i < items.size(); ++i) {
            seen << model.categories().at(c).id + QStringLiteral(": ") + items.at(i).url;
            // The match is on the exact full path. A scan that offers the parent folder or a file
            // inside it instead counts as not offering the item.
            if (items.at(i).url == offered) {
                model.setItemSelected(c, i, true);
                found = true;
            }
        }
    }
    if (!found) {
        // ADD_FAILURE only records the failure and runs on. An ASSERT would not compile here,
        // since it returns nothing from a function that has a result, hence the explicit nullopt.
        ADD_FAILURE() << "the scan did not offer " << offered.toStdString() << "; it offered:\n"
                      << seen.join(u'\n').toStdString();
        return std::nullopt;
    }
    // The swap point lies after the ticks and before the clean-up, so the model acts on paths it
    // gathered while the folders were still real.
    attack.afterScan();
    return awaitResult(model.runCleanup(std::nullopt, false, true));
}

// Both paths are home-relative. The full path of `offered` is formed only inside the run step,
// because the home does not exist yet when the table of rows is built.
SwapRow junkRow(const char *name, const QString &offered, const QString &above, const QStringList &files,
                qint64 bytes = 4096)
{
    return {name, offered, above, allRoads(), plantFiles(files, bytes), [offered](TempHome &home, SwapAttack &attack) {
                return cleanJunk(attack, home.filePath(offered));
            }};
}

AppInfo alpha(const TempHome &home)
{
    // The same home gives an equal url on each call, so the row below can call this again to look
    // up its results. No bundle is planted at that url, only the cache folder named after the
    // application.
    AppInfo info;
    info.url = home.filePath(QStringLiteral("Applications/Alpha.app"));
    info.name = QStringLiteral("Alpha");
    info.bundleID = QStringLiteral("com.vendor.alpha");
    return info;
}

const QString backups = QStringLiteral("Library/Application Support/Dravelin/Backups");

// A backup of Foo beside an installed copy in ~/Applications, and a bundle
// of the same name in ~/Work that a restore through the link would take.
std::shared_ptr<void> plantBackup(TempHome &home)
{
    // Each of the three bundles named Foo.app holds a marker file of its own: backup, current or
    // precious. After a restore the marker found in ~/Applications tells which bundle lies there.
    home.makeFile(backups + QStringLiteral("/Foo.app/Contents/backup"), 10);
    home.makeFile(QStringLiteral("Applications/Foo.app/Contents/current"), 10);
    home.makeFile(QStringLiteral("Work/Foo.app/Contents/precious"), 10);
    return std::make_shared<FakeRunningApps>();
}

// The chat row swaps this folder while its clip lies at video/clip.mp4 below it, so the link
// stands two levels above the file and not directly over it.
const QString wechatFiles =
    QStringLiteral("Library/Containers/com.tencent.xinWeChat/Data/Documents/xwechat_files/wxid_a/msg");

} // namespace

TEST(RemovalPathsSwap, JunkSlimmingBackupsAndChatFiles)
{
    Defaults::useMemoryBackend();
    // A row gives its name, the offered item, the folder above it that is swapped, the roads to
    // try, the planting step and the run step. A run step returns nullopt when it failed early or
    // has no cleanup result to hand back.
    const QList<SwapRow> rows = {
        junkRow("junk: an application's cache folder", "Library/Caches/com.vendor.foo", "Library/Caches",
                {"Library/Caches/com.vendor.foo/blob"}),
        junkRow("leftovers of a removed application", "Library/Application Support/com.gone.app",
                "Library/Application Support", {"Library/Application Support/com.gone.app/data"}),
        junkRow("AI space: a tool's cache", "Library/Application Support/Claude/Cache",
                "Library/Application Support/Claude", {"Library/Application Support/Claude/Cache/data_0"}),
        junkRow("deep scan: a package manager's cache", ".cache/pip", ".cache", {".cache/pip/http/blob"}),
        junkRow("deep scan: an installer in Downloads", "Downloads/Setup/Tool.dmg", "Downloads/Setup",
                {"Downloads/Setup/Tool.dmg"}, 2 << 20),
        {"app slimming: an application's cache folder", "Library/Application Support/Alpha/Cache",
         "Library/Application Support/Alpha", userRoads(),
         [](TempHome &home) {
             home.makeFile(QStringLiteral("Library/Application Support/Alpha/Cache/data"), 1 << 20);
             return std::make_shared<FakeRunningApps>();
         },
         [](TempHome &home, SwapAttack &attack) -> std::optional<RemoveResult> {
             SlimModel model;
             // The spy is attached before any work starts, so it is there to catch the cleanup
             // that lastCleanup reads at the end.
             FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
             model.analyze({alpha(home)});
             // The analysis is fetched after analyze() has been called, so that the wait is for
             // this run.
             awaitFinished(model.lastAnalysis());
             if (!model.results().contains(alpha(home).url)) {
                 ADD_FAILURE() << "nothing to slim";
                 return std::nullopt;
             }
             attack.afterScan();
             awaitFinished(model.thin(alpha(home)));
             return lastCleanup(cleanups);
         }},
        // The backups folder swapped after the page listed it: neither the
        // bundle in ~/Work nor the installed copy may move.
        {"slimming backup: put back", backups + "/Foo.app", backups, userRoads(), plantBackup,
         [](TempHome &home, SwapAttack &attack) -> std::optional<RemoveResult> {
             SlimModel model;
             // The list is read straight after construction, with no scan to wait for. Exactly one
             // backup must be there before the swap, or first() would not stand for the planted
             // one.
             if (model.backups().size() != 1) {
                 ADD_FAILURE() << "backups listed: " << model.backups().size();
                 return std::nullopt;
             }
             attack.afterScan();
             awaitFinished(model.restoreBackup(model.backups().first()));
             const bool attacked = attack.road() == SwapAttack::Road::afterScan;
             // Exactly one marker may remain. If the folder was swapped after the listing, current
             // stays and backup does not appear. On the other road the restore replaces the
             // installed copy, so backup is there and current is gone.
             EXPECT_EQ(QFileInfo::exists(home.filePath(QStringLiteral("Applications/Foo.app/Contents/current"))),
                       attacked);
             EXPECT_EQ(QFileInfo::exists(home.filePath(QStringLiteral("Applications/Foo.app/Contents/backup"))),
                       !attacked);
             return std::nullopt;
         }},
        {"slimming backup: moved to the Trash", backups + "/Foo.app", backups, userRoads(), plantBackup,
         [](TempHome &, SwapAttack &attack) -> std::optional<RemoveResult> {
             SlimModel model;
             if (model.backups().size() != 1) {
                 ADD_FAILURE() << "backups listed: " << model.backups().size();
                 return std::nullopt;
             }
             attack.afterScan();
             // The wait lets the move finish before the step returns, so the files are at rest
             // when the row's outcome is judged.
             awaitFinished(model.deleteBackup(model.backups().first()));
             return std::nullopt;
         }},
        {"chat files: a conversation's video", wechatFiles + "/video/clip.mp4", wechatFiles, userRoads(),
         [](TempHome &home) {
             const QString clip = home.makeFile(wechatFiles + "/video/clip.mp4", 8192);
             // Qt sets a file's time only on an open file. ReadWrite opens it without cutting its
             // 8192 bytes, and the clip ends up a year old.
             QFile file(clip);
             // EXPECT is used because this lambda returns a value, which rules out ASSERT.
             EXPECT_TRUE(file.open(QIODevice::ReadWrite));
             EXPECT_TRUE(
                 file.setFileTime(QDateTime::currentDateTimeUtc().addYears(-1), QFileDevice::FileModificationTime));
             return std::make_shared<FakeRunningApps>();
         },
         [](TempHome &, SwapAttack &attack) -> std::optional<RemoveResult> {
             ChatModel model;
             FeedbackSpy cleanups(&model, Feedback::Kind::cleanup);
             model.select(*ChatCleaner::app(QStringLiteral("com.tencent.xinWeChat")));
             awaitFinished(model.lastScan());
             // The filters are set once the scan has ended, and the count is checked after them.
             // It must be one, so that clean() has the planted clip and nothing else to take.
             model.setOlderThanMonths(0);
             model.setAllTypes(true);
             if (model.filteredCount() != 1) {
                 ADD_FAILURE() << "chat files offered: " << model.filteredCount();
                 return std::nullopt;
             }
             attack.afterScan();
             awaitFinished(model.clean());
             return lastCleanup(cleanups);
         }},
    };
    runSwapRows(rows);
}
