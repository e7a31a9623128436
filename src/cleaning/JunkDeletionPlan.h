#pragma once

#include "cleaning/JunkCategory.h"
#include "foundation/DeleteMode.h"
#include "foundation/FileItem.h"
#include "foundation/ItemOwners.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

// The only form in which a junk selection travels to removal: the selected
// items grouped into batches that each carry one delete mode, plus the items
// that cannot be removed right now. A plain value: every narrowing returns a
// new plan with the same id.
struct JunkDeletionPlan
{
    struct Batch
    {
        QString title;
        DeleteMode mode = DeleteMode::trash;
        QList<FileItem> items;
        QString symbol;
        QColor color;
    };

    QUuid id;
    QList<Batch> batches;
    QList<FileItem> blocked; // also still inside their batch
    // Where the block test finds the owners of a cache's path; empty: the file
    // system. Narrowed plans keep it.
    PathOwnersLookup pathOwners;

    static JunkDeletionPlan fromCategories(const QList<JunkCategory> &categories, DeleteMode mode,
                                           const PathOwnersLookup &pathOwners = {});
    static JunkDeletionPlan rebuild(const QUuid &id, const QList<Batch> &batches,
                                    const PathOwnersLookup &pathOwners = {});

    // Why `item` is held back now (the live block test with this plan's lookup).
    std::optional<QString> blockReason(const FileItem &item) const { return liveBlockReason(item, pathOwners); }

    QList<FileItem> allItems() const;
    QList<FileItem> permanentItems() const;
    QList<FileItem> trashItems() const;
    QList<FileItem> unblocked(const QList<FileItem> &items) const;
    QList<FileItem> unblockedAll() const { return unblocked(allItems()); }

    qint64 totalBytes() const;
    QString actionTitle() const;
    QString summary() const;
    QString shortSummary() const;

    JunkDeletionPlan removing(const QSet<QString> &urls) const;
    JunkDeletionPlan withoutBlocked() const;
    JunkDeletionPlan keeping(const QSet<QString> &urls) const;

    // The review sheet's re-check: paths of the items whose file is no longer
    // the one that was scanned. A vanished file does not count as changed.
    static QSet<QString> changedItems(const QList<FileItem> &items);
};
