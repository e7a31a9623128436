/*
 * Checks how application bundles are read, listed, measured and dated, using real bundles written
 * to disk. makeBundle writes the property list through libplist, plantProgram adds a main program
 * with a chosen access time, and what InstalledApps returns is compared with fixed values. Tests
 * that touch the disk create a TempHome first, because both home paths and logical system paths
 * are resolved through it. Sizes are measured in a separate step from reading, so a freshly read
 * AppInfo has size 0.
 */
#include "apps/InstalledApps.h"
#include "support/ScratchMount.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <plist/plist.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

using Info = QList<std::pair<const char *, const char *>>;

// Builds <bundlePath>/Contents/Info.plist with string keys, as XML text or as
// a binary property list.
void makeBundle(const QString &bundlePath, const Info &info, bool binary = false)
{
    // Creates Contents on the way, so the property list below has a folder and plantProgram can
    // put a program in MacOS.
    QDir().mkpath(bundlePath + "/Contents/MacOS");
    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of each string node, so the single plist_free at the end
    // releases them all.
    for (const auto &[key, value] : info)
        plist_dict_set_item(dict, key, plist_new_string(value));
    // libplist allocates this buffer and sets its length. The length must be passed on when
    // writing, since a binary property list can contain zero bytes.
    char *out = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(dict, &out, &length);
    else
        plist_to_xml(dict, &out, &length);
    QFile file(bundlePath + "/Contents/Info.plist");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out, length);
    free(out);
    plist_free(dict);
}

// Keeps the order of the list, so comparing the result also checks the sorting.
QStringList names(const QList<AppInfo> &apps)
{
    QStringList n;
    for (const AppInfo &app : apps)
        n << app.name;
    return n;
}

} // namespace

TEST(InstalledAppsTest, ReadsXmlAndBinaryBundles)
{
    TempHome home;
    const QString xml = home.filePath("Applications/Editor.app");
    makeBundle(xml, {{"CFBundleIdentifier", "com.example.Editor"},
                     {"CFBundleShortVersionString", "2.1"},
                     {"CFBundleVersion", "210"},
                     {"CFBundleExecutable", "editor"}});
    // The short version string is left out here, so the version falls back to CFBundleVersion,
    // "77". Editor above has both, and "2.1" wins over "210".
    const QString bin = home.filePath("Applications/Viewer.app");
    makeBundle(bin, {{"CFBundleIdentifier", "org.example.viewer"}, {"CFBundleVersion", "77"}}, true);
    const QString bare = home.makeDir("Applications/Bare.app"); // no information dictionary

    const std::optional<AppInfo> editor = InstalledApps::read(xml);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->url, xml);
    EXPECT_EQ(editor->name, "Editor");
    EXPECT_EQ(editor->bundleID, "com.example.Editor");
    EXPECT_EQ(editor->version, "2.1");
    EXPECT_EQ(editor->executableName, QStringLiteral("editor"));
    EXPECT_EQ(editor->size, 0);
    EXPECT_FALSE(editor->teamID);

    const std::optional<AppInfo> viewer = InstalledApps::read(bin);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->bundleID, "org.example.viewer");
    EXPECT_EQ(viewer->version, "77");
    EXPECT_FALSE(viewer->executableName);

    // A folder with the right extension counts as an application even without a property list; its
    // identifier and version are then empty, not a failure.
    const std::optional<AppInfo> b = InstalledApps::read(bare);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bundleID, "");
    EXPECT_EQ(b->version, "");

    // The bundle is complete apart from its upper-case extension, so the refusal shows that ".app"
    // is matched by case.
    makeBundle(home.filePath("Applications/Loud.APP"), {{"CFBundleIdentifier", "x.loud"}});
    EXPECT_FALSE(InstalledApps::read(home.filePath("Applications/Loud.APP")));
    EXPECT_FALSE(InstalledApps::read(home.filePath("Applications/Missing.app")));
    home.makeFile("Applications/Flat.app", 3); // a file, not a bundle
    EXPECT_FALSE(InstalledApps::read(home.filePath("Applications/Flat.app")));

    // The receipt is looked up at the time of the call: the same AppInfo answers no before the
    // file is planted and yes afterwards, without being read again.
    EXPECT_FALSE(editor->isFromAppStore());
    home.makeFile("Applications/Editor.app/Contents/_MASReceipt/receipt", 1);
    EXPECT_TRUE(editor->isFromAppStore());
}

TEST(InstalledAppsTest, ListsTheApplicationFoldersOnceAndOneLevelDeep)
{
    TempHome home;
    auto sys = [&](const char *logical) { return home.systemPath(QString::fromUtf8(logical)); };
    makeBundle(sys("/Applications/App 10.app"), {{"CFBundleIdentifier", "com.example.ten"}});
    makeBundle(sys("/Applications/app 2.app"), {{"CFBundleIdentifier", "com.example.two"}}, true);
    makeBundle(sys("/Applications/Utilities/Tool.app"), {{"CFBundleIdentifier", "com.example.tool"}});
    makeBundle(sys("/Applications/Suite/Nested.app"), {{"CFBundleIdentifier", "com.example.nested"}});
    makeBundle(sys("/Applications/Suite/Deeper/Deep.app"), {{"CFBundleIdentifier", "com.example.deep"}});
    makeBundle(sys("/Applications/.Secret.app"), {{"CFBundleIdentifier", "com.example.secret"}});
    makeBundle(sys("/Applications/Shout.APP"), {{"CFBundleIdentifier", "com.example.shout"}});
    makeBundle(sys("/Applications/Notes.app"), {{"CFBundleIdentifier", "com.apple.Notes"}});
    makeBundle(sys("/Applications/NoID.app"), {});
    makeBundle(home.filePath("Applications/Mine.app"), {{"CFBundleIdentifier", "me.Mine"}});
    makeBundle(sys("/System/Applications/Safari.app"), {{"CFBundleIdentifier", "com.apple.Safari"}}, true);
    makeBundle(sys("/System/Library/CoreServices/Finder.app"), {{"CFBundleIdentifier", "com.apple.finder"}});
    makeBundle(sys("/System/Applications/Group/Hidden.app"), {{"CFBundleIdentifier", "com.apple.hidden"}});

    const QList<AppInfo> apps = InstalledApps::installedApps(false);
    // Sorting ignores case and compares digits as numbers, so "app 2" precedes "App 10". Nested
    // sits one folder down and is listed; Deep, two folders down, is not. The hidden bundle, the
    // upper-case extension and the com.apple identifiers are left out as well.
    EXPECT_EQ(names(apps), (QStringList{"app 2", "App 10", "Mine", "Nested", "NoID", "Tool"}));
    for (const AppInfo &app : apps) {
        if (app.name == "Tool") {
            EXPECT_EQ(app.url, "/Applications/Utilities/Tool.app"); // the logical path, listed once
        }
    }
    // Passing true brings in Apple's own applications, such as Notes.
    EXPECT_TRUE(names(InstalledApps::installedApps(true)).contains("Notes"));

    // Identifiers are lower-cased here: "me.Mine" becomes "me.mine". Apple's are included without
    // asking, and NoID contributes the empty string. Hidden is missing because folders inside
    // /System/Applications are not searched, unlike those inside /Applications.
    EXPECT_EQ(InstalledApps::installedBundleIDs(),
              (QSet<QString>{"com.example.ten", "com.example.two", "com.example.tool", "com.example.nested",
                             "com.apple.notes", "", "me.mine", "com.apple.safari", "com.apple.finder"}));
}

TEST(InstalledAppsTest, EqualityCountsTheMeasuredSizeButHashingDoesNot)
{
    AppInfo a;
    a.url = "/Applications/A.app";
    AppInfo b = a;
    b.size = 1234;
    // Equal values must hash alike, but unequal ones may share a hash. Leaving the size out of the
    // hash is therefore allowed, and the set still keeps both entries because equality tells them
    // apart.
    EXPECT_NE(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(QSet<AppInfo>({a, b}).size(), 2);
}

TEST(InstalledAppsTest, MeasuresSizesUnderTheGivenPaths)
{
    TempHome home;
    QDir().mkpath(home.systemPath("/Applications/Big.app/Contents"));
    QFile big(home.systemPath("/Applications/Big.app/Contents/blob"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(100'000, 'x'));
    // Closing writes out the buffered bytes; measuring before that could see a shorter file.
    big.close();
    const QString small = home.makeFile("Applications/Small.app/Contents/x", 10);
    QFuture<QHash<QString, qint64>> future =
        InstalledApps::measureSizes({"/Applications/Big.app", home.filePath("Applications/Small.app")}, 6);
    // Blocks until the measuring is done. The result is keyed by the paths exactly as given, so
    // the logical path is the key for Big.app, not its place in the test folder.
    const QHash<QString, qint64> sizes = future.result();
    ASSERT_EQ(sizes.size(), 2);
    // A lower bound, since the measured size may exceed the bytes written, for instance through
    // whole disk blocks.
    EXPECT_GE(sizes.value("/Applications/Big.app"), 100'000);
    EXPECT_GT(sizes.value(home.filePath("Applications/Small.app")), 0);
}

namespace {

// Plants a bundle whose information dictionary names `executable` and a main
// program file `file` last read at `accessed`.
QString plantProgram(const QString &bundle, const char *executable, const char *file, const QDateTime &accessed)
{
    Info info{{"CFBundleIdentifier", "com.vendor.tool"}};
    // With a null name the key is absent altogether, which is a different case from a key naming a
    // file that isn't there.
    if (executable)
        info.append(std::make_pair("CFBundleExecutable", executable));
    makeBundle(bundle, info);
    const QString program = bundle + "/Contents/MacOS/" + file;
    // The temporary QFile closes at the end of the statement and leaves an empty file, which must
    // exist before its times can be set.
    QFile(program).open(QIODevice::WriteOnly);
    // The first entry is the access time, the second the modification time, which UTIME_OMIT
    // leaves untouched. Whole seconds are set, so the date read back can equal `accessed` exactly.
    const timespec times[2] = {{time_t(accessed.toSecsSinceEpoch()), 0}, {0, UTIME_OMIT}};
    utimensat(AT_FDCWD, QFile::encodeName(program).constData(), times, 0);
    return bundle;
}

} // namespace

TEST(InstalledAppsTest, LastUsedIsTheMainProgramsAccessTime)
{
    TempHome home;
    struct statvfs volume;
    ASSERT_EQ(statvfs(QFile::encodeName(home.path()).constData(), &volume), 0);
    if (volume.f_flag & ST_NOATIME)
        GTEST_SKIP() << "the test folder's file system records no access times";

    const QDateTime used = QDateTime::fromSecsSinceEpoch(1'714'558'210);
    struct Case
    {
        const char *bundle;
        const char *executable; // nullptr: the key is absent
        const char *file;
        bool dated;
    } cases[] = {
        {"Applications/Tool.app", "Tool", "Tool", true},
        {"Applications/Unnamed.app", nullptr, "Unnamed", false},
        {"Applications/Missing.app", "Missing", "Other", false},
        {"Applications/Escape.app", "../../../Tool.app/Contents/MacOS/Tool", "Escape",
         false}, // only a file name counts
    };
    // The order of the table matters: from Escape.app/Contents/MacOS, three steps up and down
    // again lead to the program of Tool.app, planted by the first case and carrying a date.
    // Following the path would find that date, so the empty result proves the path was refused.
    for (const Case &c : cases) {
        const QString bundle = plantProgram(home.filePath(c.bundle), c.executable, c.file, used);
        const std::optional<AppInfo> app = InstalledApps::read(bundle);
        ASSERT_TRUE(app) << c.bundle;
        EXPECT_EQ(app->lastUsed, c.dated ? std::optional<QDateTime>(used) : std::nullopt) << c.bundle;
    }

    // A volume mounted without access times gives no date at all.
    ScratchMount volumeWithoutAccessTimes(home.makeDir("Volume"), {}, MS_NOATIME);
    // This skip comes after the table, so those cases have been checked even where mounting is
    // impossible.
    if (!volumeWithoutAccessTimes.mounted())
        GTEST_SKIP() << "mounting needs root";
    // Setting the time explicitly works on such a volume too. The missing date therefore comes
    // from how the volume is mounted, not from a missing file or time.
    const QString bundle = plantProgram(home.filePath("Volume/Tool.app"), "Tool", "Tool", used);
    EXPECT_FALSE(InstalledApps::read(bundle)->lastUsed);
}
