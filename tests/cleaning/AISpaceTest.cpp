/*
 * Checks the decisions that come before cleaning: which cache folders of the AI tools are offered,
 * whose name a folder is shown under, whether an installed app is the one running, and whether a
 * delete needs administrator rights. Folders and apps are made in a temporary home and running
 * programs are faked, so the results do not depend on what the machine has installed. The excluded
 * folders are a setting shared by the process, which its test removes again. The ownership checks
 * need root to change owners and are skipped without it.
 */
#include "cleaning/AISpace.h"
#include "CleaningTestSupport.h"
#include "cleaning/OwnerChecks.h"
#include "cleaning/SpaceHog.h"
#include "support/FakeRunningApps.h"
#include "support/TempHome.h"
#include "support/Unprivileged.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(AISpace, CatalogueIdentifiers)
{
    // The totals are fixed here, so a change to the catalogue has to be made in this test too. The
    // identifiers form a set, in which a repeated one counts once.
    EXPECT_EQ(AISpace::catalogue().size(), 14);
    const QSet<QString> ids = AISpace::allBundleIDs();
    EXPECT_EQ(ids.size(), 19);
    EXPECT_TRUE(ids.contains("com.todesktop.230313mzl4w4u92"));
    EXPECT_TRUE(ids.contains("com.tencent.yuanbao"));
    // Display names must not get in among the identifiers.
    EXPECT_FALSE(ids.contains("Cursor"));
    EXPECT_FALSE(ids.contains("Claude"));
    EXPECT_EQ(AISpace::cacheFolderNames().size(), 15);
}

TEST(AISpace, CacheFoldersSkipRunningToolsAndExclusions)
{
    TempHome home;
    for (const char *path :
         {"Library/Application Support/Claude/Code Cache/a", "Library/Application Support/Claude/GPUCache/a",
          "Library/Application Support/Claude/sessions/a", "Library/Caches/com.anthropic.claudefordesktop/a",
          "Library/Application Support/Cursor/GPUCache/a", "Library/Application Support/Code/logs/a"})
        home.makeFile(path, 10);
    // Excluding the parent folder has to cover the logs folder inside it. With the sessions
    // folder, which is no cache, and the running tool's folder also left out, three of the six
    // remain.
    Defaults::shared().setValue("whitelist", QStringList{home.filePath("Library/Application Support/Code")});
    FakeRunningApps running;
    running.add("com.todesktop.230313mzl4w4u92", "Cursor");
    ASSERT_TRUE(running.waitUntilPublished()); // asked on the GUI thread, which reads the published list
    const QStringList folders = AISpace::cacheFolders();
    // Removed before the comparison, so the setting is gone whatever the outcome.
    Defaults::shared().remove("whitelist");
    QStringList relative;
    // The extra 1 drops the slash after the home's path.
    for (const QString &f : folders)
        relative << f.mid(home.path().size() + 1);
    EXPECT_EQ(relative, QStringList({"Library/Application Support/Claude/Code Cache",
                                     "Library/Application Support/Claude/GPUCache",
                                     "Library/Caches/com.anthropic.claudefordesktop"}));
}

TEST(SpaceHog, OwnerLabels)
{
    TempHome home;
    EnglishTexts english;
    home.makeFile("Applications/Notes Pro.app/Contents/Info.plist");
    home.makeFile("Applications/Local Tool.app/Contents/Info.plist");
    QFile plist(home.filePath("Applications/Notes Pro.app/Contents/Info.plist"));
    plist.open(QIODevice::WriteOnly);
    // Only this app gets an identifier here; "Local Tool" has to be found by its folder name.
    plist.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
                "<string>com.example.notes</string></dict></plist>");
    plist.close();
    // The flag is empty where the name says nothing about an app, as for known folders, system
    // names and plain words. It is false for a name that looks like an identifier but has no app.
    // The row with a prefix before com.example.notes still has to find that app.
    const struct
    {
        const char *name;
        const char *label;
        std::optional<bool> installed;
    } cases[] = {
        {".cargo", "Rust Cargo", std::nullopt},
        {"Messages", "Messages attachments", std::nullopt},
        {"TEAM123.com.example.notes", "Notes Pro", true},
        {"com.example.notes", "Notes Pro", true},
        {"Local Tool", "Local Tool", true},
        {"com.gone.app", "com.gone.app", false},
        {"com.apple.something", "System · com.apple.something", std::nullopt},
        {"group.com.apple.notes", "System · group.com.apple.notes", std::nullopt},
        {"Random", "Random", std::nullopt},
    };
    for (const auto &c : cases) {
        // None of these folders is created: the label comes from the path's name and the apps in
        // the home.
        const auto [label, installed] = SpaceHog::ownerLabel(home.filePath(c.name));
        EXPECT_EQ(label, QString(c.label)) << c.name;
        EXPECT_EQ(installed, c.installed) << c.name;
    }
}

TEST(RunningAppsMatches, ByLocationThenIdentifier)
{
    AppInfo app;
    app.url = "/Applications/Tool.app";
    app.bundleID = "com.example.tool";
    AppInfo anonymous;
    anonymous.url = "/Applications/Plain.app";
    // The last row has no identifier on either side. Two empty ones must not count as equal, or
    // any two apps without one would match.
    const struct
    {
        const char *bundlePath;
        const char *identifier;
        const AppInfo *app;
        bool matches;
    } cases[] = {
        {"/Applications/Tool.app/", "", &app, true},                      // same place, standardised
        {"/Users/me/Downloads/Tool.app", "com.example.tool", &app, true}, // started from elsewhere
        {"/Applications/Other.app", "com.example.other", &app, false},
        {"/Applications/Other.app", "", &app, false},
        {"/Applications/Plain.app", "", &anonymous, true},
        {"/Applications/Other.app", "", &anonymous, false}, // no identifier to compare
    };
    for (const auto &c : cases) {
        platform::RunningApplication running{1, c.identifier, "x", c.bundlePath};
        EXPECT_EQ(RunningApps::matches(running, *c.app), c.matches) << c.bundlePath;
    }
}

TEST(NeedsAdminToDelete, OwnerAndWritability)
{
    TempHome home;
    const QString mine = home.makeFile("mine.txt", 10);
    EXPECT_FALSE(needsAdminToDelete(mine));
    EXPECT_FALSE(needsAdminToDelete(home.filePath("missing"))); // attributes unreadable: offered as is
    if (::getuid() != 0)
        GTEST_SKIP() << "changing owners needs root";
    const QString theirs = home.makeFile("theirs.txt", 10);
    ASSERT_EQ(::chown(theirs.toUtf8().constData(), 65534, 65534), 0);
    // True even though the test runs as root here: the file's owner is what counts.
    EXPECT_TRUE(needsAdminToDelete(theirs));
    // A file the current user owns but cannot write: checked as that user.
    const QString locked = home.makeFile("locked.txt", 10);
    ASSERT_EQ(::chown(locked.toUtf8().constData(), 65534, 65534), 0);
    ::chmod(locked.toUtf8().constData(), 0444);
    // The home has to be open to other users, or the unprivileged check could not reach the file.
    openUp(home.path());
    // Root can write whatever the mode says, so the read-only bit shows only when an ordinary user
    // asks. The answer comes back as bytes.
    const auto answer = runUnprivileged([&] { return QByteArray(needsAdminToDelete(locked) ? "yes" : "no"); });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "yes");
}
