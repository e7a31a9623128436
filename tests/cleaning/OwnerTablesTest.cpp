/*
 * Checks which application identifiers ownerBundleIDs() reports for a path once the owner tables
 * are installed, and the names shown for some of them. No files are created in the temporary home,
 * so the answers come from the paths alone.
 */
#include "cleaning/OwnerTables.h"
#include "foundation/FS.h"
#include "foundation/ItemOwners.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

// The test executable installs the owner table at start, as the application does.

TEST(OwnerTables, OwnersOfLibraryPaths)
{
    TempHome home;
    // An empty list means that no owner is known. A cache folder named like an identifier,
    // com.example.app, is owned by that identifier, while NoDots has no owner. A folder can have
    // several owners, as GoogleUpdater has three, and their order counts in the comparison.
    struct Case
    {
        QString relative;
        QStringList owners;
    } cases[] = {
        {"Library/Caches/Google/Chrome/Default/Cache", {"com.google.Chrome"}},
        {"Library/Caches/Google/Chrome Beta/x", {}}, // a sibling, not inside
        {"Library/Caches/Google/ChromeX", {}},
        {"Library/Caches/Google/Chrome", {"com.google.Chrome"}}, // the folder itself
        {"Library/Caches/com.google.Chrome/x", {"com.google.Chrome"}},
        {"Library/Application Support/Google/Chrome/Default/Code Cache", {"com.google.Chrome"}},
        {"Library/Caches/com.example.app/blob", {"com.example.app"}},
        {"Library/Caches/NoDots/blob", {}},
        {"Library/Application Support/Google/GoogleUpdater",
         {"com.google.GoogleUpdater", "com.google.Keystone", "com.google.Keystone.Agent"}},
        {"Library/Application Support/Trae CN/logs", {"cn.trae.app", "com.trae.app"}},
        {"Library/Application Support/Claude/Code Cache", {"com.anthropic.claudefordesktop"}},
        {"Library/Caches/com.ollama.ollama/x", {"com.electron.ollama", "com.ollama.ollama"}},
        {"Documents/Google/Chrome", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ownerBundleIDs(home.filePath(c.relative)), c.owners) << c.relative.toStdString();
}

TEST(OwnerTables, EveryBrowserCacheIsOwnedByItsBrowser)
{
    // A cache the browser category offers is left alone while its browser runs.
    TempHome home;
    // Walks the real browser table, so a browser or cache folder added there is checked without a
    // new row here.
    for (const OwnerTables::Browser &browser : OwnerTables::browsers()) {
        for (const QString &cache : browser.caches) {
            // Tested with contains() below and not for equality, because a folder may have further
            // owners besides this browser's identifiers.
            const QStringList owners = ownerBundleIDs(FS::userLibrary(cache));
            for (const QString &id : browser.bundleIDs)
                EXPECT_TRUE(owners.contains(id)) << cache.toStdString();
        }
    }
}

TEST(OwnerTables, BrowsersAreShownByTheirNames)
{
    // The updater's agent has a readable name of its own and is not shown as the browser.
    for (const auto &[id, name] :
         {std::pair{"com.google.Chrome", "Google Chrome"}, std::pair{"com.google.Keystone.Agent", "Google Updater"},
          std::pair{"org.mozilla.firefox", "Firefox"}})
        EXPECT_EQ(appDisplayName(id), name) << id;
}
