#include "foundation/ItemOwners.h"

#include "foundation/FS.h"
#include "foundation/InstalledAppIndex.h"
#include "foundation/Lang.h"
#include "foundation/RunningApps.h"

#include <QHash>

QStringList ownerBundleIDs(const QString &path)
{
    const QString p = FS::canonicalPath(path);
    QStringList ids;
    for (const RunningApps::OwnerEntry &entry : RunningApps::ownerPrefixes()) {
        if (p == entry.path || p.startsWith(entry.path + QLatin1Char('/')))
            ids += entry.owners;
    }
    const QString caches = RunningApps::cachesPrefix();
    if (p.startsWith(caches)) {
        const QStringList below = p.mid(caches.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!below.isEmpty() && below.first().contains(QLatin1Char('.')))
            ids.append(below.first());
    }
    ids.removeDuplicates();
    ids.sort();
    return ids;
}

QString appDisplayName(const QString &bundleID)
{
    static const QHash<QString, QString> known = {
        {QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome")},
        {QStringLiteral("com.apple.Safari"), QStringLiteral("Safari")},
        {QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox")},
        {QStringLiteral("com.microsoft.edgemac"), QStringLiteral("Microsoft Edge")},
        {QStringLiteral("com.brave.Browser"), QStringLiteral("Brave")},
        {QStringLiteral("com.google.GoogleUpdater"), QStringLiteral("Google Updater")},
        {QStringLiteral("com.google.Keystone"), QStringLiteral("Google Updater")},
        {QStringLiteral("com.google.Keystone.Agent"), QStringLiteral("Google Updater")},
    };
    if (const auto it = known.constFind(bundleID); it != known.cend())
        return *it;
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
    const QStringList parts = bundleID.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? bundleID : parts.last();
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
        if (RunningApps::isRunning(id)) {
            const QString name = appDisplayName(id);
            return Lang::pick(name + QStringLiteral(" 正在运行，已跳过；退出后再试"),
                              name + QStringLiteral(" is running — quit it, then retry"));
        }
    }
    return std::nullopt;
}
