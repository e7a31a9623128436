#include "cleaning/SafeSlimmer.h"

#include "cleaning/AISpace.h"
#include "foundation/Clock.h"
#include "foundation/DeletionProtection.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/ScanFolder.h"
#include "platform/system/HostPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace SafeSlimmer {

namespace {

constexpr int maxDepth = 4;
constexpr qint64 smallestOffered = 524'288; // 512 KiB: only larger folders are offered
constexpr int measureWidth = 6;

struct Note
{
    const char *zh;
    const char *en;
};

const QHash<QString, Note> &siteCacheNotes()
{
    static const QHash<QString, Note> notes = [] {
        QHash<QString, Note> table;
        const auto add = [&table](std::initializer_list<const char *> names, Note note) {
            for (const char *name : names)
                table.insert(QString::fromLatin1(name), note);
        };
        add({"Code Cache", "ScriptCache"}, {"脚本缓存", "Script cache"});
        add({"GPUCache", "DawnCache", "DawnGraphiteCache", "DawnWebGPUCache", "GrShaderCache", "ShaderCache"},
            {"显卡着色器缓存", "GPU shader cache"});
        add({"CacheStorage"}, {"网页离线缓存", "Web offline cache"});
        add({"Crashpad"}, {"崩溃转储", "Crash dumps"});
        add({"logs", "Logs"}, {"日志", "Logs"});
        add({"component_crx_cache", "extensions_crx_cache"}, {"组件安装包", "Component packages"});
        add({"Cache", "Caches", "blob_storage_tmp", "VideoDecodeStats"}, {"网页缓存", "Web cache"});
        return table;
    }();
    return notes;
}

bool isSiteData(const QString &name)
{
    return name == QLatin1String("IndexedDB") || name == QLatin1String("Local Storage")
           || name == QLatin1String("databases") || name.endsWith(QLatin1String(".db"));
}

// Visible sub-folders in listing order; links are not followed, neither at
// the folder's place nor inside it. A failed listing gives none.
QStringList subfolders(const QString &folder)
{
    QStringList names = FS::scanFolderNames(folder, true).value_or(QStringList());
    names.removeIf([](const QString &name) { return name.startsWith(QLatin1Char('.')); });
    return names;
}

bool isFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

QString standardized(const QString &path)
{
    return QDir::cleanPath(path);
}

} // namespace

qint64 Result::total() const
{
    qint64 sum = 0;
    for (const FileItem &item : items)
        sum += item.size;
    return sum;
}

bool isSiteCacheName(const QString &name)
{
    return siteCacheNotes().contains(name);
}

QString siteCacheNote(const QString &name)
{
    const auto found = siteCacheNotes().constFind(name);
    return found == siteCacheNotes().constEnd() ? QString() : Lang::pick(found->zh, found->en);
}

void siteCacheDirs(const QString &folder, int depth, QList<Location> &list, const QStringList &owners)
{
    if (depth > maxDepth)
        return;
    for (const QString &name : subfolders(folder)) {
        const QString entry = folder + QLatin1Char('/') + name;
        if (isSiteCacheName(name))
            list.append({entry, siteCacheNote(name), owners});
        else if (!isSiteData(name))
            siteCacheDirs(entry, depth + 1, list, owners);
    }
}

QString vendorOf(const QString &bundleID)
{
    const QStringList pieces = bundleID.toLower().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() < 3)
        return QString();
    static const QSet<QString> shared = {QStringLiteral("apple"), QStringLiteral("github"), QStringLiteral("microsoft"),
                                         QStringLiteral("googlecode")};
    const QString vendor = pieces.at(1);
    return vendor.size() >= 4 && !shared.contains(vendor) ? vendor : QString();
}

Result analyze(const AppInfo &app, const QList<AppInfo> &installed)
{
    // Name candidates: display name, executable, bundle file name, identifier.
    QStringList names;
    for (const QString &candidate :
         {app.name, app.executableName.value_or(QString()), QFileInfo(app.url).completeBaseName(), app.bundleID})
        if (candidate.size() >= 2 && !names.contains(candidate))
            names << candidate;
    QSet<QString> lowerNames;
    for (const QString &name : names)
        lowerNames.insert(name.toLower());
    const QString vendor = vendorOf(app.bundleID);

    const QStringList appOwners = app.bundleID.isEmpty() ? QStringList() : QStringList{app.bundleID};
    // Every installed application of the vendor, for folders found through it.
    QStringList vendorOwners = appOwners;
    if (!vendor.isEmpty())
        for (const AppInfo &other : installed)
            if (!other.bundleID.isEmpty() && vendorOf(other.bundleID) == vendor
                && !vendorOwners.contains(other.bundleID))
                vendorOwners << other.bundleID;

    // Support folders.
    struct Support
    {
        QString path;
        QStringList owners;
    };
    QList<Support> supports;
    // The home's places for application data and caches: Application Support
    // and Caches in a Mac-like Library, the configuration, data and cache
    // folders on a Linux home.
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    for (const QString &supportRoot : places.applicationSupportRoots()) {
        // Listed without following a link at the root or above it.
        QStringList supportNames = FS::scanFolderNames(supportRoot).value_or(QStringList());
        supportNames.removeIf([](const QString &name) { return name.startsWith(QLatin1Char('.')); });
        for (const QString &entry : std::as_const(supportNames)) {
            // The Trash lies in a Linux home's data folder: what it holds is
            // the user's, whatever the folders in it are called.
            if (supportRoot + QLatin1Char('/') + entry == places.trashRoot())
                continue;
            const QString lower = entry.toLower();
            if (lowerNames.contains(lower))
                supports.append({supportRoot + QLatin1Char('/') + entry, appOwners});
            else if (!vendor.isEmpty() && lower == vendor)
                supports.append({supportRoot + QLatin1Char('/') + entry, vendorOwners});
        }
    }
    const bool fullDiskAccess = !app.bundleID.isEmpty() && FS::hasFullDiskAccess();
    // The application's sandbox: its container's Library, or on a Linux home
    // its Flatpak folder, which holds config, data and cache of its own.
    const QString container =
        places.isXdg()
            ? places.containersRoot() + QLatin1Char('/') + app.bundleID
            : FS::userLibrary(QStringLiteral("Containers/") + app.bundleID + QStringLiteral("/Data/Library"));
    const QStringList containerSupports =
        places.isXdg() ? QStringList{container + QStringLiteral("/config"), container + QStringLiteral("/data")}
                       : QStringList{container + QStringLiteral("/Application Support")};
    const QString containerCaches = container + (places.isXdg() ? QStringLiteral("/cache") : QStringLiteral("/Caches"));
    if (fullDiskAccess)
        for (const QString &support : containerSupports)
            supports.append({support, appOwners});

    // Cache locations.
    QList<Location> locations;
    for (const Support &support : supports)
        if (isFolder(support.path))
            siteCacheDirs(support.path, 0, locations, support.owners);
    for (const QString &cacheRoot : places.userCacheRoots()) {
        for (const QString &name : names) {
            const QString caches = cacheRoot + QLatin1Char('/') + name;
            if (isFolder(caches))
                locations.append({caches, Lang::pick("应用缓存", "App cache"), appOwners});
        }
    }
    if (fullDiskAccess && AISpace::dirExists(containerCaches))
        locations.append({containerCaches, Lang::pick("沙盒缓存", "Sandbox cache"), appOwners});

    // One item per place: a location inside an earlier one is covered by
    // it, and a protected location still hides what lies inside it.
    const QStringList exclusions = DeletionEngine::userExclusions();
    QStringList seen;
    QList<Location> kept;
    for (const Location &location : locations) {
        const QString path = standardized(location.path);
        const bool covered = std::any_of(seen.cbegin(), seen.cend(), [&path](const QString &earlier) {
            return path == earlier || path.startsWith(earlier + QLatin1Char('/'));
        });
        if (covered)
            continue;
        seen << path;
        if (DeletionEngine::isProtected(path, exclusions))
            continue;
        kept.append({path, location.note, location.owners});
    }

    QStringList paths;
    for (const Location &location : kept)
        paths << location.path;
    // Before the measuring, so that whatever the app writes into a cache
    // meanwhile counts as changed since: deleted for good, a cache folder
    // must hold nothing newer.
    const QDateTime scannedAt = Clock::shared().now();
    const QHash<QString, FS::Measurement> sizes = FS::measureAll(paths, measureWidth);

    Result result;
    for (const Location &location : kept) {
        const auto measured = sizes.constFind(location.path);
        if (measured == sizes.constEnd() || measured->status != FS::Measurement::Status::complete
            || measured->bytes <= smallestOffered)
            continue;
        FileItem item;
        item.url = location.path;
        item.snapshot = FileSnapshot::capture(location.path);
        item.scannedAt = scannedAt;
        item.size = measured->bytes;
        item.kind = ItemKind::cache;
        item.selected = !measured->containsOfflineData;
        item.note = measured->containsOfflineData
                        ? Lang::pick("含网页离线内容，默认不选；删除后可能无法离线使用，需要重新下载",
                                     "Contains offline content, not selected by default; deletion may require "
                                     "downloading it again")
                        : location.note;
        item.stoppedOwnerIDs = location.owners;
        result.items << item;
    }
    std::stable_sort(result.items.begin(), result.items.end(),
                     [](const FileItem &a, const FileItem &b) { return a.size > b.size; });
    return result;
}

} // namespace SafeSlimmer
