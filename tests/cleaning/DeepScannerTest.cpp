/*
 * Runs the deep scanner over real files in a temporary home and compares the categories it builds.
 * The first tests take its parts one by one: the paths it keeps, the table of categories, and
 * makeCategory, which turns candidates into sorted items above a minimum size. The later ones call
 * whole builders, with running applications, disk access and xcrun replaced by fakes. Those
 * builders take no path, so the TempHome has to exist before they are called, and the running list
 * must be published before a scan reads it.
 */
#include "cleaning/DeepScanner.h"
#include "CleaningTestSupport.h"
#include "foundation/FS.h"
#include "support/FakeRunningApps.h"
#include "support/FakeTools.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Strips the home folder and the slash after it, hence the + 1: with a home of /tmp/h,
// "/tmp/h/.cache/uv" becomes ".cache/uv". The order of the items is left alone, so comparing the
// result also checks the sorting. The urls must start with the home path; that is not checked
// here.
QStringList relativeUrls(const JunkCategory &category, const TempHome &home)
{
    QStringList out;
    for (const FileItem &item : category.items)
        out << item.url.mid(home.path().size() + 1);
    return out;
}

} // namespace

TEST(DeepScanner, KeptAIDataAndItsExceptions)
{
    TempHome home;
    // Whole path components are compared, so ".claudette" is not taken for ".claude". A folder
    // that holds kept data further down counts as kept too, because removing it would take that
    // data along; that is why "Library/Application Support" itself is true.
    struct Case
    {
        const char *path;
        bool kept;
    } cases[] = {
        {".claude", true},
        {".claude/cache", true},
        {".claudette", false},
        {"Library/Application Support/Cursor/User", true},
        {"Library/Application Support/Cursor", true}, // holds kept data
        {"Library/Application Support/Cursor/User/GPUCache", true},
        {"Library/Application Support/Codex/GPUCache", false}, // a cache right inside a support folder
        {"Library/Application Support/Codex/sessions", true},
        {"Library/Application Support/Codex/Service Worker/ScriptCache", true}, // last component only
        {"Library/Application Support/Claude/vm_bundles", false},
        {"Library/Application Support/Claude/claude-code-vm", false},
        {"Library/Application Support/Claude/claude-code/bin", true},
        {"Library/Caches/com.anthropic.claudefordesktop", false},
        {"Library/Application Support", true},
        {".cache/codex-runtimes", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeepScanner::isKeptAIData(home.filePath(c.path)), c.kept) << c.path;
    // Pins the length of the keep list: adding or dropping a path there means changing this number
    // as well.
    EXPECT_EQ(DeepScanner::keptAIPaths().size(), 20);
}

TEST(DeepScanner, TableOrderAndMinimumSizes)
{
    // Other tests index this table with the DeepScanner::Category enumerators, so the order of the
    // rows has to follow the enumeration.
    const QList<DeepScanner::CategoryRow> &rows = DeepScanner::categoryTable();
    const QStringList ids = {"sandboxCache", "moreCaches", "aiRuntime", "installers",
                             "devArtifacts", "media",      "simulators"};
    // In bytes, row for row with ids: 1 MiB, 1 byte, 50 MiB, 1 MiB, 10 MiB, 50 MiB and 1 byte. A
    // minimum of 1 leaves out only what takes no space.
    const qint64 minimum[] = {1048576, 1, 52428800, 1048576, 10485760, 52428800, 1};
    const bool review[] = {false, false, true, true, true, true, true};
    ASSERT_EQ(rows.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rows[i].id, ids[i]);
        EXPECT_EQ(rows[i].minimumSize, minimum[i]) << i;
        EXPECT_EQ(rows[i].review, review[i]) << i;
    }
}

TEST(DeepScanner, MinimumSizeBoundaries)
{
    TempHome home;
    // The minimum is inclusive: an installer of 1048576 bytes is listed, one of 1048576 - 4096 =
    // 1044480 is not.
    struct Case
    {
        DeepScanner::Category category;
        qint64 bytes;
        bool listed;
    } cases[] = {
        {DeepScanner::installers, 1048576, true},    {DeepScanner::installers, 1048576 - 4096, false},
        {DeepScanner::devArtifacts, 10485760, true}, {DeepScanner::devArtifacts, 10485760 - 4096, false},
        {DeepScanner::moreCaches, 1, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = home.makeFile(QStringLiteral("Downloads/item%1.dmg").arg(n++), c.bytes);
        const FS::Measurement m = FS::allocatedSize(path);
        // Sizes are measured as allocated space, which a file system may round. If it does not
        // give exactly the requested bytes, the boundary cannot be hit and the rest of the test is
        // skipped. The one-byte case is exempt, as it needs only a size of at least 1.
        if (c.bytes > 1 && m.bytes != c.bytes)
            GTEST_SKIP() << "the file system allocates " << m.bytes << " for " << c.bytes;
        const JunkCategory category =
            DeepScanner::makeCategory(DeepScanner::categoryTable()[c.category], {{path, false, QString("n"), {}}});
        EXPECT_EQ(category.items.size(), c.listed ? 1 : 0) << c.bytes;
    }
}

TEST(DeepScanner, FinisherDropsRepeatsAndKeptDataAndSortsBySize)
{
    TempHome home;
    EnglishTexts english;
    const QString small = home.makeFile(".cache/pip/a", 5000);
    const QString big = home.makeFile(".cache/uv/b", 90000);
    // As large as the uv folder, so only the keep rule can be what removes it from the result.
    home.makeFile(".claude/cache/c", 90000);
    QDir().mkpath(home.filePath("alias"));
    // Makes alias/cache point to .cache, so alias/cache/pip and .cache/pip are two spellings of
    // one folder.
    QFile::link(home.filePath(".cache"), home.filePath("alias/cache"));
    const QList<DeepScanner::Candidate> candidates = {
        {home.filePath(".cache/pip"), true, std::nullopt, {"x.y.z"}},
        {home.filePath("alias/cache/pip"), true, std::nullopt, {}}, // the same folder through a link
        {home.filePath(".claude/cache"), true, std::nullopt, {}},
        {home.filePath(".cache/uv"), false, QString("own note"), {}},
    };
    const JunkCategory category =
        DeepScanner::makeCategory(DeepScanner::categoryTable()[DeepScanner::moreCaches], candidates);
    // Two of the four candidates remain. uv was given last but leads, with 90000 bytes against
    // 5000.
    ASSERT_EQ(relativeUrls(category, home), QStringList({".cache/uv", ".cache/pip"}));
    EXPECT_FALSE(category.items[0].selected);
    EXPECT_EQ(category.items[0].note.value_or(""), "own note");
    EXPECT_TRUE(category.items[1].selected);
    // The owner shows that the first spelling won, since the candidate through the link names
    // none.
    EXPECT_EQ(category.items[1].stoppedOwnerIDs, QStringList{"x.y.z"});
    EXPECT_EQ(category.items[1].kind, ItemKind::cache);
    EXPECT_TRUE(category.items[1].snapshot.has_value());
    Q_UNUSED(small);
    Q_UNUSED(big);
}

TEST(DeepScanner, EmptyHomeGivesSevenEmptyCategoriesAndAsksForAccess)
{
    TempHome home;
    home.makeDir("Library/Group Containers");
    DiskAccess access(false);
    const QList<JunkCategory> categories = DeepScanner::scanAll();
    ASSERT_EQ(categories.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(categories[i].id, DeepScanner::categoryTable()[i].id);
        EXPECT_TRUE(categories[i].items.isEmpty()) << categories[i].id.toStdString();
    }
    // Row 0 is sandboxCache, whose folders need the access. An empty list alone would read as
    // nothing found, so the category also names the locations it did not look into.
    EXPECT_TRUE(categories[0].needsFDA);
    EXPECT_EQ(categories[0].unchecked,
              QStringList({FS::userLibrary("Containers"), FS::userLibrary("Group Containers")}));
}

TEST(DeepScanner, SandboxCachesOwnedByContainerAndGroupIdentifier)
{
    TempHome home;
    EnglishTexts english;
    DiskAccess access(true);
    FakeRunningApps running;
    running.add("com.example.group");
    ASSERT_TRUE(running.waitUntilPublished()); // scanned on the GUI thread, which reads the published list
    // 2 << 20 is 2 MiB and 3 << 20 is 3 MiB, both over the 1 MiB minimum; the difference puts the
    // group container first in the result.
    home.makeFile("Library/Containers/com.example.app/Data/Library/Caches/blob", 2 << 20);
    home.makeFile("Library/Group Containers/TEAM123.com.example.group/Library/Caches/blob", 3 << 20);
    home.makeFile("Library/Containers/com.small.app/Data/Library/Caches/blob", 1000); // under 1 MiB
    const JunkCategory category = DeepScanner::buildSandboxCaches();
    ASSERT_EQ(category.items.size(), 2);
    // The group container's owner is the part after the team prefix; it runs.
    EXPECT_EQ(category.items[0].stoppedOwnerIDs, QStringList{"com.example.group"});
    // A running owner does not hide the cache: it stays listed, but unselected and with a note
    // telling why.
    EXPECT_FALSE(category.items[0].selected);
    EXPECT_EQ(category.items[0].note.value_or(""), "App is running — quit it before cleaning");
    EXPECT_EQ(category.items[1].stoppedOwnerIDs, QStringList{"com.example.app"});
    EXPECT_TRUE(category.items[1].selected);
    EXPECT_FALSE(category.items[1].note.has_value());
    EXPECT_FALSE(category.needsFDA);
}

// On a Linux home the sandboxed applications are Flatpak's: each one's cache
// folder under ~/.var/app is offered, owned by the application's id; its
// other folders and the small caches stay.
TEST(DeepScanner, SandboxCachesOfALinuxHomeAreFlatpaksCacheFolders)
{
    TempHome home{TempHome::LinuxLayout{}};
    EnglishTexts english;
    DiskAccess access(true);
    FakeRunningApps running;
    running.add("org.example.Running");
    ASSERT_TRUE(running.waitUntilPublished());
    home.makeFile(".var/app/org.gimp.GIMP/cache/gimp/blob", 2 << 20);
    // As large as the cache beside it, so it is left out for its place and not for its size.
    home.makeFile(".var/app/org.gimp.GIMP/config/gimprc", 2 << 20);
    home.makeFile(".var/app/org.example.Running/cache/blob", 3 << 20);
    home.makeFile(".var/app/org.example.Small/cache/blob", 1000); // under 1 MiB
    home.makeFile(".var/app/org.example.NoCache/data/blob", 2 << 20);
    const JunkCategory category = DeepScanner::buildSandboxCaches();
    ASSERT_EQ(relativeUrls(category, home),
              QStringList({".var/app/org.example.Running/cache", ".var/app/org.gimp.GIMP/cache"}));
    EXPECT_EQ(category.items[0].stoppedOwnerIDs, QStringList{"org.example.Running"});
    EXPECT_FALSE(category.items[0].selected);
    EXPECT_EQ(category.items[0].note.value_or(""), "App is running — quit it before cleaning");
    EXPECT_EQ(category.items[1].stoppedOwnerIDs, QStringList{"org.gimp.GIMP"});
    EXPECT_TRUE(category.items[1].selected);
    EXPECT_FALSE(category.needsFDA);
    EXPECT_TRUE(category.unchecked.isEmpty());
}

// --- Simulators through xcrun ----------------------------------------------------

namespace {

const char *const kDevice1 = "0A1B2C3D-1111-2222-3333-444455556666";
const char *const kDevice2 = "FFFFFFFF-AAAA-BBBB-CCCC-DDDDDDDDDDDD";

// Builds a shell script that prints the JSON unchanged. The quotes around the delimiter stop the
// shell from expanding $ and backquotes in the text, which must not itself have a line that reads
// only JSON.
QByteArray printJson(const QByteArray &json)
{
    return "cat <<'JSON'\n" + json + "\nJSON\n";
}

} // namespace

TEST(DeepScanner, SimulatorsFromTheToolListing)
{
    TempHome home;
    EnglishTexts english;
    FakeTools tools;
    const QString devices = "Library/Developer/CoreSimulator/Devices/";
    // Small files are enough, since the simulators row has a minimum of 1; 20000 against 10000
    // bytes puts the second device first.
    home.makeFile(devices + kDevice1 + "/data/blob", 10000);
    home.makeFile(devices + kDevice2 + "/data/blob", 20000);
    home.makeFile("Documents/precious.txt", 10000);
    // A link with a well-formed udid as its name that leads to the user's documents. The name
    // alone would pass, so the scanner has to notice that this is no real device folder.
    QFile::link(home.filePath("Documents"), home.filePath(devices + "EEEEEEEE-AAAA-BBBB-CCCC-DDDDDDDDDDDD"));

    struct Case
    {
        const char *what;
        QByteArray script;
        QStringList expected; // device folders offered, largest first
    } cases[] = {
        {"tool fails", "exit 1", {}},
        {"not JSON", "echo hello", {}},
        {"devices not an object", printJson(R"({"devices": []})"), {}},
        {"two unavailable devices",
         printJson(QByteArray(R"({"devices": {"com.apple.CoreSimulator.SimRuntime.iOS-16-0": [
             {"udid": ")")
                   + kDevice1 + R"(", "name": "iPhone 14"},
             {"udid": ")"
                   + kDevice2 + R"("},
             {"udid": "12345678-0000-0000-0000-000000000000", "name": "gone"},
             {"name": "no udid"}]}})"),
         {devices + kDevice2, devices + kDevice1}},
        {"hostile udids",
         printJson(R"({"devices": {"r": [
             {"udid": "../../../Documents"}, {"udid": "/etc"}, {"udid": "0A1B2C3D-1111-2222-3333-444455556666/../../../../Documents"},
             {"udid": "EEEEEEEE-AAAA-BBBB-CCCC-DDDDDDDDDDDD"}, {"udid": ""}, {"udid": 42}]}})"),
         {}},
    };
    for (const Case &c : cases) {
        tools.add("xcrun", c.script);
        const JunkCategory category = DeepScanner::buildSimulators();
        EXPECT_EQ(relativeUrls(category, home), c.expected) << c.what;
        for (const FileItem &item : category.items)
            EXPECT_TRUE(item.selected) << c.what;
        // Only the case with two devices gets here. Its other two entries add nothing: one has no
        // folder on disk, the other no udid.
        if (!category.items.isEmpty()) {
            EXPECT_EQ(category.items[0].note.value_or(""),
                      QString("Simulator “%1” has no runtime anymore").arg(kDevice2)); // labelled by its udid
            EXPECT_EQ(category.items[1].note.value_or(""), "Simulator “iPhone 14” has no runtime anymore");
        }
    }
}

TEST(DeepScanner, SimulatorToolNotRunWithoutDevicesFolder)
{
    TempHome home;
    FakeTools tools;
    const QString ran = home.filePath("ran");
    // Running the tool would leave the file "ran" behind, which shows a call that the empty result
    // alone would not.
    tools.add("xcrun", ("touch '" + ran + "'").toUtf8());
    EXPECT_TRUE(DeepScanner::buildSimulators().items.isEmpty());
    EXPECT_FALSE(QFile::exists(ran));
}
