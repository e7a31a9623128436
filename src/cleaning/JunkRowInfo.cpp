/*
 * Works out the names and paths the junk page shows and searches, and keeps them by item id.
 * describe() builds on describeLight() and adds the owners of the path; describeAll() does so for
 * a batch, which insert() then stores. Lookups for an item without a stored row fall back to the
 * light form or ask for the owners afresh.
 */
#include "cleaning/JunkRowInfo.h"

#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/ItemOwners.h"
#include "foundation/Lang.h"

#include <QSet>

namespace {

QString nameFor(const QStringList &owners, const QString &fileName)
{
    if (owners.isEmpty())
        return fileName;
    return appDisplayName(owners.first()) + Lang::pick(" 缓存", " Cache");
}

} // namespace

JunkRowInfo JunkRowInfo::describeLight(const FileItem &item)
{
    JunkRowInfo row;
    row.fileName = oneLineName(FS::lastComponent(item.url));
    row.tildePath = oneLineName(FS::tildePath(item.url));
    row.displayName = nameFor(item.stoppedOwnerIDs, row.fileName);
    row.fileNameLower = row.fileName.toLower();
    row.tildePathLower = row.tildePath.toLower();
    row.displayNameLower = row.displayName.toLower();
    return row;
}

JunkRowInfo JunkRowInfo::describe(const FileItem &item)
{
    JunkRowInfo row = describeLight(item);
    row.pathOwners = ownerBundleIDs(item.url);
    // Stopped owners come first, so the path's owners give the name only when there are none. The
    // lower-case copy has to be renewed along with it.
    row.displayName = nameFor(item.stoppedOwnerIDs + row.pathOwners, row.fileName);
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
    // An id that is already stored gets the new description.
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

// The pointer leads into the hash, so it must not be kept across insert() or retainOnly().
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

QStringList JunkRowCache::pathOwners(const FileItem &item) const
{
    const JunkRowInfo *row = find(item.id);
    return row ? row->pathOwners : ownerBundleIDs(item.url);
}

PathOwnersLookup JunkRowCache::pathOwnersLookup() const
{
    return [rows = *this](const FileItem &item) { return rows.pathOwners(item); };
}
