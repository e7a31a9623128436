// Discovery of one application's rebuildable cache folders in a temporary
// home: name and vendor matching, the site-cache walk and its stops, the
// size bound, offline data and protected places.
#include "cleaning/SafeSlimmer.h"
#include "CleaningTestSupport.h"
#include "foundation/Defaults.h"
#include "support/TempHome.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Each test fills a throwaway home with files of chosen sizes, describes an application and checks
// which folders SafeSlimmer::analyze offers for it. Several tests put a decoy of a mebibyte or
// more beside the real caches, so that a missing item can't be put down to its size. Notes,
// selection and owner identifiers are checked on the returned items. The whitelist lives in the
// shared Defaults and must be set before the analysis that should respect it.
constexpr qint64 mib = 1 << 20;

// Gives only a name and an identifier that matter here; nothing is created at the path under
// /Applications. The Linux test fills its AppInfo by hand because it also needs an executable name
// and a desktop file path.
AppInfo app(const QString &name, const QString &bundleID)
{
    AppInfo info;
    info.url = QStringLiteral("/Applications/") + name + QStringLiteral(".app");
    info.name = name;
    info.bundleID = bundleID;
    return info;
}

// Path (relative to the home) → note, in the order of the items.
QList<std::pair<QString, QString>> found(const TempHome &home, const SafeSlimmer::Result &result)
{
    QList<std::pair<QString, QString>> list;
    // Paths are made relative because the temporary home lies somewhere else on each run. An item
    // without a note yields an empty string, so it shows up as a mismatch in the comparison.
    for (const FileItem &item : result.items)
        list.append({QDir(home.path()).relativeFilePath(item.url), item.note.value_or(QString())});
    return list;
}

} // namespace

TEST(SafeSlimmerTest, SiteCachesOfASupportFolder)
{
    EnglishTexts english;
    TempHome home;
    const QString code = QStringLiteral("Library/Application Support/Code/");
    home.makeFile(code + "Cache/data", 3 * mib);
    home.makeFile(code + "Code Cache/js/index", 2 * mib);
    // 512 KiB is 512 × 1024 = 524288 bytes, so this file is one byte over and the next one exactly
    // on it. Together they pin the comparison as strictly greater.
    home.makeFile(code + "Partitions/a/GPUCache/data_1", 524'289);    // just above the bound
    home.makeFile(code + "Partitions/b/ShaderCache/data_1", 524'288); // exactly 512 KiB: left out
    // The inner folder is called Cache and holds 4 MiB, so it would be offered if the walk got
    // this far. Its absence from the expected list shows that the walk stops at IndexedDB.
    home.makeFile(code + "Partitions/a/IndexedDB/Cache/x", 4 * mib);  // site data: never entered
    home.makeFile(code + "Partitions/a/store.db/Logs/x", 4 * mib);    // ".db": never entered
    home.makeFile(code + "User/settings.json", 4 * mib);              // walked into, not offered
    // Logs is a name that is offered elsewhere, but here its parent Cache is already an item.
    // Listing both would offer the same bytes twice.
    home.makeFile(code + "Cache/Logs/nested", 1 * mib);               // inside an offered folder
    // Depth counts the folders between the support folder and the cache: a/b/c/d/e makes five,
    // a/b/c/d makes four. Changing the limit by one in either direction breaks the expected list.
    home.makeFile(code + "a/b/c/d/e/Cache/deep", 1 * mib);            // depth 5: beyond the walk
    home.makeFile(code + "a/b/c/d/Cache/deep", 1 * mib);              // depth 4: still seen
    home.makeFile(QStringLiteral("Library/Caches/com.microsoft.VSCode/blob"), 1 * mib);
    // The second piece of com.microsoft.VSCode would match this folder regardless of case, so its
    // absence rests on microsoft being excluded as a vendor.
    home.makeFile(QStringLiteral("Library/Application Support/Microsoft/Cache/x"), 4 * mib); // vendor not used

    const SafeSlimmer::Result result =
        SafeSlimmer::analyze(app(QStringLiteral("Code"), QStringLiteral("com.microsoft.VSCode")));
    const QList<std::pair<QString, QString>> expected = {
        {"Library/Application Support/Code/Cache", "Web cache"},
        {"Library/Application Support/Code/Code Cache", "Script cache"},
        {"Library/Application Support/Code/a/b/c/d/Cache", "Web cache"},
        {"Library/Caches/com.microsoft.VSCode", "App cache"},
        {"Library/Application Support/Code/Partitions/a/GPUCache", "GPU shader cache"},
    };
    auto actual = found(home, result);
    // Items of equal size keep no fixed order among themselves.
    const auto byPath = [](const auto &a, const auto &b) { return a.first < b.first; };
    auto sortedActual = actual;
    auto sortedExpected = expected;
    std::sort(sortedActual.begin(), sortedActual.end(), byPath);
    std::sort(sortedExpected.begin(), sortedExpected.end(), byPath);
    EXPECT_EQ(sortedActual, sortedExpected);
    // Checks the order on the untouched result, not on the copies sorted by path. Equal neighbours
    // are allowed because two of the expected folders hold 1 MiB each.
    for (qsizetype i = 1; i < result.items.size(); ++i)
        EXPECT_GE(result.items.at(i - 1).size, result.items.at(i).size);
    // No list of other applications was passed, so the analysed one is the sole owner of each
    // item.
    for (const FileItem &item : result.items) {
        EXPECT_TRUE(item.selected);
        EXPECT_EQ(item.kind, ItemKind::cache);
        EXPECT_EQ(item.stoppedOwnerIDs, QStringList{QStringLiteral("com.microsoft.VSCode")});
    }
}

TEST(SafeSlimmerTest, WhichSupportFoldersMatch)
{
    // The vendor is the middle piece of an identifier with three pieces: com.tencent.xinWeChat
    // gives tencent, while tencent.bar gives none. A piece as short as abc is not used either. The
    // name is compared separately, which is how Slack finds SLACK.
    struct Case
    {
        const char *name;
        QString appName;
        QString bundleID;
        QString folder;
        bool matched;
    } cases[] = {
        {"the vendor piece, any case", "WeChat", "com.tencent.xinWeChat", "Tencent", true},
        {"the name, any case", "Slack", "com.tinyspeck.slackmacgap", "SLACK", true},
        {"a vendor of three characters", "Foo", "com.abc.foo", "abc", false},
        {"an identifier of two pieces", "Bar", "tencent.bar", "tencent", false},
        {"an excluded vendor", "Edge", "com.microsoft.edgemac", "microsoft", false},
        {"no identifier: the name", "Tool", "", "tool", true},
    };
    for (const Case &c : cases) {
        // A new home for each case keeps the folder of an earlier row, such as Tencent, from
        // matching in a later one.
        TempHome home;
        // GPUCache is a recognised name and 1 MiB is over the size bound, so the result depends on
        // the support folder's name alone.
        home.makeFile(QStringLiteral("Library/Application Support/") + c.folder + QStringLiteral("/GPUCache/x"), mib);
        const SafeSlimmer::Result result = SafeSlimmer::analyze(app(c.appName, c.bundleID));
        EXPECT_EQ(result.items.size(), c.matched ? 1 : 0) << c.name;
        // Without an identifier the owner list must be empty, not hold one empty string. The
        // second condition keeps first() off an empty list when the expectation above has already
        // failed.
        if (c.bundleID.isEmpty() && !result.items.isEmpty()) {
            EXPECT_TRUE(result.items.first().stoppedOwnerIDs.isEmpty()) << c.name;
        }
    }
}

TEST(SafeSlimmerTest, VendorFoldersNameEveryAppOfTheVendor)
{
    TempHome home;
    home.makeFile(QStringLiteral("Library/Application Support/tencent/Logs/x"), mib);
    home.makeFile(QStringLiteral("Library/Application Support/WeChat/Cache/x"), mib);
    const AppInfo wechat = app(QStringLiteral("WeChat"), QStringLiteral("com.tencent.xinWeChat"));
    const AppInfo qq = app(QStringLiteral("QQ"), QStringLiteral("com.tencent.qq"));
    const AppInfo other = app(QStringLiteral("Other"), QStringLiteral("com.other.app"));
    // The second argument is the set of applications among which owners are looked up. WeChat and
    // QQ share the vendor piece tencent, so both own that folder, in the order given;
    // com.other.app does not.
    const SafeSlimmer::Result result = SafeSlimmer::analyze(wechat, {wechat, qq, other});
    ASSERT_EQ(result.items.size(), 2);
    for (const FileItem &item : result.items) {
        // Both items hold 1 MiB, so their order is not fixed and they are told apart by path. The
        // WeChat folder was matched by name and therefore belongs to WeChat alone.
        if (item.url.contains(QStringLiteral("/tencent/")))
            EXPECT_EQ(item.stoppedOwnerIDs, (QStringList{wechat.bundleID, qq.bundleID}));
        else
            EXPECT_EQ(item.stoppedOwnerIDs, QStringList{wechat.bundleID});
    }
}

TEST(SafeSlimmerTest, OfflineDataProtectionAndContainers)
{
    EnglishTexts english;
    TempHome home;
    const QString support = QStringLiteral("Library/Application Support/Claude/");
    home.makeFile(support + "Service Worker/CacheStorage/x", mib);
    home.makeFile(support + "Kept/Cache/x", mib);
    home.makeFile(support + "Kept/Cache/Logs/x", mib);
    home.makeFile(QStringLiteral("Library/Containers/com.anthropic.claudefordesktop/Data/Library/Caches/x"), mib);
    // The whitelist holds the absolute path of Kept, the parent of the two folders that would
    // otherwise be offered. Protection therefore has to reach down to Kept/Cache and to the Logs
    // inside it.
    Defaults::shared().setValue(QStringLiteral("whitelist"), QStringList{home.filePath(support + "Kept")});

    const AppInfo claude = app(QStringLiteral("Claude"), QStringLiteral("com.anthropic.claudefordesktop"));
    {
        // Without disk access the sandbox container is left out, which leaves the offline data as
        // the one item. The block ends this object's life before the next one sets the opposite
        // answer.
        DiskAccess access(false);
        const SafeSlimmer::Result result = SafeSlimmer::analyze(claude);
        ASSERT_EQ(result.items.size(), 1);
        EXPECT_FALSE(result.items.first().selected);
        EXPECT_TRUE(result.items.first().note->startsWith(QStringLiteral("Contains offline content")));
    }
    {
        DiskAccess access(true);
        const SafeSlimmer::Result result = SafeSlimmer::analyze(claude);
        // The container's cache joins the offline data, and Kept stays out although access is now
        // granted.
        ASSERT_EQ(result.items.size(), 2);
        const QString offline = QStringLiteral("Contains offline content, not selected by default; "
                                               "deletion may require downloading it again");
        EXPECT_TRUE(std::any_of(result.items.cbegin(), result.items.cend(),
                                [&offline](const FileItem &item) { return item.note == offline; }));
        EXPECT_TRUE(std::any_of(result.items.cbegin(), result.items.cend(),
                                [](const FileItem &item) { return item.note == QStringLiteral("Sandbox cache"); }));
    }
    Defaults::shared().remove(QStringLiteral("whitelist"));
}

// A Linux home keeps application data in its configuration and data folders
// and caches in its cache folder; the Trash in the data folder is never
// walked, whatever an application is called.
TEST(SafeSlimmerTest, TheFoldersOfALinuxHome)
{
    EnglishTexts english;
    TempHome home{TempHome::LinuxLayout{}};
    // The offered folders hold 5, 3, 2 and 1 MiB, all different, so the list can be compared in
    // order without sorting. Local Storage, with 4 MiB, would come second if it were offered.
    home.makeFile(QStringLiteral(".config/Slack/Cache/Cache_Data/f_000001"), 2 * mib);
    home.makeFile(QStringLiteral(".config/Slack/Code Cache/js/index"), mib);
    home.makeFile(QStringLiteral(".config/Slack/Local Storage/leveldb/000003.log"), 4 * mib); // site data
    home.makeFile(QStringLiteral(".local/share/slack/logs/main.log"), 3 * mib);
    home.makeFile(QStringLiteral(".cache/slack/blob"), 5 * mib);
    // Cache is a name the walk would offer, and 4 MiB is well over the bound. The last step of
    // this test names an application after the Trash to try to reach it.
    home.makeFile(QStringLiteral(".local/share/Trash/files/Cache/kept"), 4 * mib);

    AppInfo slack;
    slack.url = home.filePath(QStringLiteral(".local/share/applications/slack.desktop"));
    slack.name = QStringLiteral("Slack");
    slack.bundleID = QStringLiteral("slack");
    slack.executableName = QStringLiteral("slack");
    const QList<std::pair<QString, QString>> expected = {
        {".cache/slack", "App cache"},
        {".local/share/slack/logs", "Logs"},
        {".config/Slack/Cache", "Web cache"},
        {".config/Slack/Code Cache", "Script cache"},
    };
    EXPECT_EQ(found(home, SafeSlimmer::analyze(slack)), expected);

    // A Flatpak application's own configuration, data and cache folders
    // (a Linux home has no Full Disk Access to ask for).
    DiskAccess access(true);
    // The sandbox's cache folder is offered whole, whereas data and config are searched for known
    // names. Sizes of 4, 3 and 2 MiB fix the order expected below.
    home.makeFile(QStringLiteral(".var/app/com.slack.Slack/config/Slack/GPUCache/data_1"), 2 * mib);
    home.makeFile(QStringLiteral(".var/app/com.slack.Slack/data/logs/main.log"), 3 * mib);
    home.makeFile(QStringLiteral(".var/app/com.slack.Slack/cache/fontconfig/x"), 4 * mib);
    AppInfo flatpak = slack;
    flatpak.bundleID = QStringLiteral("com.slack.Slack");
    flatpak.executableName.reset();
    flatpak.url =
        home.filePath(QStringLiteral(".local/share/flatpak/exports/share/applications/com.slack.Slack.desktop"));
    const SafeSlimmer::Result sandboxed = SafeSlimmer::analyze(flatpak);
    // The application is still named Slack, so folders outside the sandbox can match as well. Only
    // paths below .var/ are compared here.
    QStringList sandboxPaths;
    for (const auto &[path, note] : found(home, sandboxed))
        if (path.startsWith(QLatin1String(".var/")))
            sandboxPaths << path + QStringLiteral(" ") + note;
    EXPECT_EQ(sandboxPaths,
              (QStringList{".var/app/com.slack.Slack/cache Sandbox cache", ".var/app/com.slack.Slack/data/logs Logs",
                           ".var/app/com.slack.Slack/config/Slack/GPUCache GPU shader cache"}));
    // Runs over the full result, so an item found outside the sandbox must also carry the Flatpak
    // identifier and not the plain slack.
    for (const FileItem &item : sandboxed.items)
        EXPECT_EQ(item.stoppedOwnerIDs, QStringList{QStringLiteral("com.slack.Slack")});

    // Both the name and the identifier match .local/share/Trash when case is ignored, so only the
    // rule about the Trash itself can keep the result empty.
    AppInfo trash = slack;
    trash.name = QStringLiteral("Trash");
    trash.bundleID = QStringLiteral("trash");
    trash.executableName.reset();
    trash.url = home.filePath(QStringLiteral(".local/share/applications/trash.desktop"));
    EXPECT_TRUE(SafeSlimmer::analyze(trash).items.isEmpty());
}
