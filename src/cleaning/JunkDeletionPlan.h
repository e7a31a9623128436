#pragma once

#include "foundation/DeleteMode.h"
#include "foundation/FileItem.h"
#include "foundation/JunkCategory.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>

// What a junk clean-up will remove: one batch per category with something
// selected, each with its own delete mode. A plan runs at most once (its id).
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

    QUuid id = QUuid::createUuid();
    QList<Batch> batches;
    QList<FileItem> blocked; // selected, but blocked from removal

    // Per category its selected, unblocked items become one batch titled and
    // coloured like the category; always-permanent categories delete for good,
    // the others use `mode`.
    static JunkDeletionPlan fromCategories(const QList<JunkCategory> &categories, DeleteMode mode);
};
