/*
 * Joins the browser table here with the AI tool catalogue into one list of folders and the bundle
 * identifiers that own them. browsers() is the single source for the browser side: the cache lists
 * and the owner table are derived from it on each call, and install() hands the finished table to
 * the foundation.
 */
#include "cleaning/OwnerTables.h"

#include "cleaning/AISpace.h"
#include "foundation/ItemOwners.h"

namespace OwnerTables {

const QList<Browser> &browsers()
{
    // A row with no caches, like the updater's, adds nothing to browserCaches() but still gives
    // its folders an owner.
    static const QList<Browser> table = {
        {{"com.apple.Safari"}, "Safari", {"Caches/com.apple.Safari"}, {}},
        {{"com.google.Chrome"},
         "Google Chrome",
         {"Caches/Google/Chrome", "Caches/com.google.Chrome", "Application Support/Google/Chrome/Default/Code Cache",
          "Application Support/Google/Chrome/Default/GPUCache"},
         {"Application Support/Google/Chrome"}},
        {{"com.microsoft.edgemac"}, "Microsoft Edge", {"Caches/Microsoft Edge", "Caches/com.microsoft.edgemac"}, {}},
        {{"org.mozilla.firefox"}, "Firefox", {"Caches/Firefox", "Caches/Mozilla"}, {}},
        {{"com.brave.Browser"}, "Brave", {"Caches/BraveSoftware", "Caches/com.brave.Browser"}, {}},
        {{"com.google.GoogleUpdater", "com.google.Keystone", "com.google.Keystone.Agent"},
         "Google Updater",
         {},
         {"Application Support/Google/GoogleUpdater"}},
    };
    return table;
}

QStringList browserCaches()
{
    QStringList caches;
    for (const Browser &browser : browsers())
        caches += browser.caches;
    return caches;
}

QSet<QString> browserCacheNames()
{
    const QString prefix = QStringLiteral("Caches/");
    QSet<QString> names;
    // "Caches/Google/Chrome" yields "Google"; paths under Application Support are passed over, and
    // the set merges repeats.
    for (const QString &cache : browserCaches())
        if (cache.startsWith(prefix))
            names.insert(cache.mid(prefix.size()).section(QLatin1Char('/'), 0, 0));
    return names;
}

ItemOwnerTable itemOwnerTable()
{
    ItemOwnerTable table;
    for (const AISpace::Tool &tool : AISpace::catalogue()) {
        for (const QString &dir : tool.supportDirs)
            table.folders.append({QStringLiteral("Application Support/") + dir, tool.bundleIDs});
        // The folder is named after one identifier but owned by all of the tool's.
        for (const QString &id : tool.bundleIDs)
            table.folders.append({QStringLiteral("Caches/") + id, tool.bundleIDs});
    }
    for (const Browser &browser : browsers()) {
        for (const QString &folder : browser.caches + browser.folders)
            table.folders.append({folder, browser.bundleIDs});
        // Each identifier gets the row's name, so the updater's three share one.
        for (const QString &id : browser.bundleIDs)
            table.names.insert(id, browser.name);
    }
    return table;
}

void install()
{
    installItemOwnerTable(itemOwnerTable());
}

} // namespace OwnerTables
