#pragma once

#include "foundation/FileItem.h"
#include "foundation/ItemOwners.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// What the junk page shows and searches for one item, worked out once per scan
// so that typing in the search field never asks the file system or the list of
// running applications.
struct JunkRowInfo
{
    QStringList pathOwners; // the applications owning the item's path
    QString displayName;    // "<App> Cache" when an owner is known, else the file name
    QString fileName;       // last path component, as one line (oneLineName)
    QString tildePath;      // the path with the home folder written as "~", as one line
    // Lower-cased copies for the search.
    QString fileNameLower;
    QString tildePathLower;
    QString displayNameLower;

    // Works the row out from the item (reads the disk for the owner lookup).
    static JunkRowInfo describe(const FileItem &item);
    // The cheap form that needs no disk: file name and path only.
    static JunkRowInfo describeLight(const FileItem &item);
};

// Row descriptions keyed by item id, filled after each scan.
class JunkRowCache
{
public:
    // Describes every item of `items` not yet described; returns the new
    // entries (callable off the GUI thread).
    static QHash<QUuid, JunkRowInfo> describeAll(const QList<FileItem> &items);

    void insert(const QHash<QUuid, JunkRowInfo> &entries);
    void retainOnly(const QList<FileItem> &items);
    bool contains(const QUuid &id) const { return m_rows.contains(id); }
    qsizetype size() const { return m_rows.size(); }
    // The stored description, or the light one when the item is not described yet.
    JunkRowInfo info(const FileItem &item) const;
    const JunkRowInfo *find(const QUuid &id) const;
    // The owners of an item's path as described at scan time; asks the file
    // system only for an item not described yet.
    QStringList pathOwners(const FileItem &item) const;
    // The same lookup for a deletion plan, over a snapshot of the rows, so that
    // building and narrowing plans reads no disk for described items.
    PathOwnersLookup pathOwnersLookup() const;

private:
    QHash<QUuid, JunkRowInfo> m_rows;
};
