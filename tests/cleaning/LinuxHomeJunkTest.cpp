/*
 * Scans one junk category at a time in a temporary Linux home and compares the offered paths with
 * what was planted there. specById() picks the category, JunkScanner::scanSpec() runs it and
 * offered() brings the paths into a comparable order. The first test covers the places of five
 * categories, the second how running programs change the selection. Both wait until the fake list
 * of running programs is published before they scan.
 */
#include "cleaning/JunkScanner.h"
#include "cleaning/OwnerTables.h"
#include "fixtures/LinuxHomeGenerator.h"
#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "support/FakeRunningApps.h"
#include "support/TempHome.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// An unknown id gives a default-constructed spec instead of an error, so a misspelt category shows
// up later as a failed comparison.
JunkScanner::Spec specById(const QString &id)
{
    for (const JunkScanner::Spec &s : JunkScanner::baseSpecs())
        if (s.id == id)
            return s;
    return {};
}

// Sorted, so the scan's order does not matter but the expected lists must be sorted as well.
// Duplicates are kept, and a path offered twice therefore fails.
QStringList offered(const JunkCategory &c)
{
    QStringList urls;
    for (const FileItem &i : c.items)
        urls << i.url;
    urls.sort();
    return urls;
}

class LinuxHomeJunkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend is switched first, so that the language is written to the memory store and
        // not to the one it replaces.
        Defaults::useMemoryBackend();
        Defaults::shared().setValue("language", QStringLiteral("en"));
        OwnerTables::install();
    }
    void TearDown() override { Defaults::useMemoryBackend(); }
    TempHome home{TempHome::LinuxLayout{}};
};

} // namespace

// Each category finds the Linux home's own places: every cache folder whole,
// thumbnails with them, the browsers' caches on their own, only the log files
// of the state folder, and the desktop's Trash.
TEST_F(LinuxHomeJunkTest, EachCategoryFindsTheLinuxHomesPlaces)
{
    const fixtures::LinuxHomeManifest m = fixtures::generateLinuxHome(home.path(), {});
    FakeRunningApps running;
    ASSERT_TRUE(running.waitUntilPublished());

    // The package managers' caches are the developer category's.
    const QStringList devCaches{home.filePath(".cache/go-build"), home.filePath(".cache/pip")};
    // Each cache folder belongs to one category: the expected user caches are the planted ones
    // plus thumbnails and the running program's cache, minus go-build and pip, which the "dev" row
    // expects instead.
    QStringList caches = m.appCaches;
    caches << m.thumbnails << m.runningCache;
    for (const QString &dev : devCaches)
        caches.removeAll(dev);
    caches.sort();
    struct Case
    {
        const char *category;
        QStringList expected;
    } cases[] = {
        {"userCache", caches},
        {"dev", devCaches},
        {"browser",
         [&] {
             // The manifest is const, so a copy is sorted inside the initializer.
             QStringList b = m.browserCaches;
             b.sort();
             return b;
         }()},
        {"logs",
         [&] {
             QStringList l = m.logFiles;
             l.sort();
             return l;
         }()},
        {"trash",
         [&] {
             QStringList t = m.trashItems;
             t.sort();
             return t;
         }()},
    };
    for (const Case &c : cases) {
        const JunkCategory found = JunkScanner::scanSpec(specById(QString::fromLatin1(c.category)));
        EXPECT_EQ(offered(found), c.expected) << c.category;
        EXPECT_FALSE(found.needsFDA) << c.category;
        // Rejects an offered item that is a protected place or a folder above it, since removing
        // the folder would take the place along. The added slash keeps ".cache/foo" from counting
        // as a parent of ".cache/foobar".
        for (const QString &place : m.protectedPlaces)
            for (const FileItem &i : found.items)
                EXPECT_FALSE(place == i.url || place.startsWith(i.url + "/"))
                    << c.category << " " << place.toStdString();
    }
    // No Full Disk Access system here: granted, the account's rights decide.
    EXPECT_TRUE(FS::probeFullDiskAccess());
}

// A cache whose program runs is offered unselected, with the running note;
// a running browser holds its cache back the same way.
TEST_F(LinuxHomeJunkTest, RunningProgramsHoldTheirCachesBack)
{
    home.makeFile(".cache/spotify/data/blob", 4000);
    home.makeFile(".cache/gimp/blob", 4000);
    home.makeFile(".cache/mozilla/firefox/abc.default-esr/cache2/x", 4000);
    FakeRunningApps running;
    // gimp is left out of the running list, so its cache is the counterexample that stays
    // selected. The browser runs as "firefox-esr" although its cache folder is named "firefox".
    running.add("spotify", "Spotify");
    running.add("firefox-esr", "Firefox ESR");
    ASSERT_TRUE(running.waitUntilPublished());

    struct Case
    {
        const char *category;
        const char *path;
        bool selected;
    } cases[] = {
        {"userCache", ".cache/spotify", false},
        {"userCache", ".cache/gimp", true},
        {"browser", ".cache/mozilla/firefox", false},
    };
    for (const Case &c : cases) {
        const JunkCategory found = JunkScanner::scanSpec(specById(QString::fromLatin1(c.category)));
        const QString path = home.filePath(QString::fromLatin1(c.path));
        const auto it =
            std::find_if(found.items.begin(), found.items.end(), [&](const FileItem &i) { return i.url == path; });
        // Ends the test when the path was not offered, because the iterator is dereferenced next.
        ASSERT_NE(it, found.items.end()) << c.path;
        EXPECT_EQ(it->selected, c.selected) << c.path;
        if (!c.selected) {
            EXPECT_EQ(it->note, QStringLiteral("App is running — quit it before cleaning")) << c.path;
        }
    }
}
