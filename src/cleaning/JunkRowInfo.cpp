#include "cleaning/JunkRowInfo.h"

#include "foundation/FS.h"
#include "foundation/ItemOwners.h"
#include "foundation/Lang.h"

#include <QSet>

namespace {

QString lastComponent(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? p : p.mid(slash + 1);
}

QStringList ownersOf(const FileItem &item)
{
    QStringList owners = item.stoppedOwnerIDs;
    owners += ownerBundleIDs(item.url);
    return owners;
}

QString nameFor(const QStringList &owners, const QString &fileName)
{
    if (owners.isEmpty())
        return fileName;
    return appDisplayName(owners.first()) + Lang::pick(" 缓存", " Cache");
}

} // namespace

QString tildePath(const QString &path)
{
    const QString home = FS::home();
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    QString out = path;
    return out.replace(home, QStringLiteral("~"));
}

QString junkDisplayName(const FileItem &item)
{
    return nameFor(ownersOf(item), lastComponent(item.url));
}

JunkRowInfo JunkRowInfo::describeLight(const FileItem &item)
{
    JunkRowInfo row;
    row.canonicalKey = item.url;
    row.fileName = lastComponent(item.url);
    row.tildePath = ::tildePath(item.url);
    row.displayName = item.stoppedOwnerIDs.isEmpty() ? row.fileName : nameFor(item.stoppedOwnerIDs, row.fileName);
    row.owners = item.stoppedOwnerIDs;
    row.fileNameLower = row.fileName.toLower();
    row.tildePathLower = row.tildePath.toLower();
    row.displayNameLower = row.displayName.toLower();
    return row;
}

JunkRowInfo JunkRowInfo::describe(const FileItem &item)
{
    JunkRowInfo row = describeLight(item);
    row.canonicalKey = FS::canonicalPath(item.url);
    row.owners = ownersOf(item);
    row.displayName = nameFor(row.owners, row.fileName);
    row.displayNameLower = row.displayName.toLower();
    return row;
}

QHash<QUuid, JunkRowInfo> JunkRowCache::describeAll(const QList<FileItem> &items)
{
    QHash<QUuid, JunkRowInfo> out;
    out.reserve(items.size());
    for (const FileItem &item : items)
        out.insert(item.id, JunkRowInfo::describe(item));
    return out;
}

void JunkRowCache::insert(const QHash<QUuid, JunkRowInfo> &entries)
{
    m_rows.insert(entries);
}

void JunkRowCache::retainOnly(const QList<FileItem> &items)
{
    QSet<QUuid> keep;
    keep.reserve(items.size());
    for (const FileItem &item : items)
        keep.insert(item.id);
    m_rows.removeIf([&](const auto &it) { return !keep.contains(it.key()); });
}

const JunkRowInfo *JunkRowCache::find(const QUuid &id) const
{
    const auto it = m_rows.constFind(id);
    return it == m_rows.cend() ? nullptr : &*it;
}

JunkRowInfo JunkRowCache::info(const FileItem &item) const
{
    if (const JunkRowInfo *row = find(item.id))
        return *row;
    return JunkRowInfo::describeLight(item);
}
