#pragma once

#include "foundation/DeleteMode.h"
#include "foundation/FileItem.h"
#include "foundation/JunkCategory.h"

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

    static JunkDeletionPlan fromCategories(const QList<JunkCategory> &categories, DeleteMode mode);
    static JunkDeletionPlan rebuild(const QUuid &id, const QList<Batch> &batches);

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
