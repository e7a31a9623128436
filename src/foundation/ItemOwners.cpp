#include "foundation/ItemOwners.h"

#include "platform/system/HostPlaces.h"
#include <tuple>

#include "foundation/FS.h"
#include "foundation/InstalledAppIndex.h"
#include "foundation/Lang.h"
#include "foundation/RunningApps.h"

#include <QMutex>

#include <algorithm>
#include <utility>

namespace {

// The installed table, and its folders as canonical paths under the home in
// use with the Caches prefix beside them. Canonical paths read the file
// system, so they are resolved once per table and home (only tests change the
// home), not per scanned item.
struct Owners
{
    ItemOwnerTable table;
    bool installed = false;
    QString home; // of `folders`; empty until resolved
    QList<std::pair<QString, QStringList>> folders;
    QString cachesPrefix; // canonical ~/Library/Caches followed by "/"
    // On a Linux home every folder of the cache folder is named after its
    // program; on a Mac only identifier-like names count.
    bool anyCacheName = false;
};

QMutex &ownersMutex()
{
    static QMutex mutex;
    return mutex;
}

Owners &owners()
{
    static Owners value;
    return value;
}

// The folders resolved for the current home, and the Caches prefix.
std::tuple<QList<std::pair<QString, QStringList>>, QString, bool> resolvedFolders()
{
    QMutexLocker lock(&ownersMutex());
    Owners &o = owners();
    const QString home = FS::home();
    if (o.home != home) {
        if (!o.installed)
            qWarning("ItemOwners: asked before an owner table was installed");
        o.home = home;
        o.folders.clear();
        for (const ItemOwnerTable::Folder &folder : o.table.folders)
            o.folders.append({FS::canonicalPath(FS::userLibrary(folder.libraryPath)), folder.owners});
        const platform::HostPlaces places = platform::HostPlaces::forHome(home);
        o.anyCacheName = places.isXdg();
        // A Linux home's browsers and chat applications own their folders.
        for (const platform::BrowserPlaces &browser : places.browsers()) {
            o.folders.append({FS::canonicalPath(browser.cacheRoot), browser.ownerIds});
            o.folders.append({FS::canonicalPath(browser.profileRoot), browser.ownerIds});
        }
        for (const platform::ChatPlaces &chat : places.chats())
            o.folders.append({FS::canonicalPath(chat.dataRoot), chat.ownerIds});
        o.cachesPrefix = FS::canonicalPath(places.userCacheRoots().constFirst()) + QLatin1Char('/');
    }
    return {o.folders, o.cachesPrefix, o.anyCacheName};
}

} // namespace

void installItemOwnerTable(ItemOwnerTable table)
{
    QMutexLocker lock(&ownersMutex());
    Owners &o = owners();
    o.table = std::move(table);
    o.installed = true;
    o.home.clear();
}

QStringList ownerBundleIDs(const QString &path)
{
    return ownerBundleIDsOfCanonical(FS::canonicalPath(path));
}

QStringList ownerBundleIDsOfCanonical(const QString &p)
{
    QStringList ids;
    const auto [folders, cachesPrefix, anyCacheName] = resolvedFolders();
    for (const auto &[folder, folderOwners] : folders) {
        // At or under the folder, compared in place: a plan asks this for
        // every item against every folder.
        if (p.startsWith(folder) && (p.size() == folder.size() || p.at(folder.size()) == QLatin1Char('/')))
            ids += folderOwners;
    }
    if (p.startsWith(cachesPrefix)) {
        const QStringList below = p.mid(cachesPrefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!below.isEmpty() && (anyCacheName || below.first().contains(QLatin1Char('.'))))
            ids.append(below.first());
    }
    ids.removeDuplicates();
    ids.sort();
    return ids;
}

QString appDisplayName(const QString &bundleID)
{
    QMutexLocker lock(&ownersMutex());
    const QString known = owners().table.names.value(bundleID);
    lock.unlock();
    if (!known.isEmpty())
        return known;
    if (const QString running = RunningApps::runningName(bundleID); !running.isEmpty())
        return running;
    if (const QString bundle = InstalledAppIndex::applicationPath(bundleID); !bundle.isEmpty()) {
        // The bundle's file name is its display name here: this system has no
        // localized names or hidden extensions.
        QString name = bundle.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
        name.remove(QStringLiteral(".app"));
        if (!name.isEmpty())
            return name;
    }
    // The last component names the program in a reverse-domain identifier
    // ("org.gnome.Maps"); one without a letter is a version number (a Linux
    // cache folder "gstreamer-1.0"), and the whole name is shown instead.
    const QStringList parts = bundleID.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty()
        || std::none_of(parts.last().cbegin(), parts.last().cend(), [](QChar c) { return c.isLetter(); }))
        return bundleID;
    return parts.last();
}

std::optional<QString> liveBlockReason(const FileItem &item)
{
    return liveBlockReason(item, PathOwnersLookup());
}

std::optional<QString> liveBlockReason(const FileItem &item, const PathOwnersLookup &pathOwners)
{
    if (item.blockReason)
        return item.blockReason;
    QStringList owners = item.stoppedOwnerIDs;
    if (item.kind == ItemKind::cache)
        owners += pathOwners ? pathOwners(item) : ownerBundleIDs(item.url);
    for (const QString &id : owners) {
        if (RunningApps::isStillRunning(id)) {
            const QString name = appDisplayName(id);
            return Lang::pick(name + QStringLiteral(" 正在运行，已跳过；退出后再试"),
                              name + QStringLiteral(" is running — quit it, then retry"));
        }
    }
    return std::nullopt;
}
