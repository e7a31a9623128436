#include "cleaning/JunkDeletionPlan.h"

JunkDeletionPlan JunkDeletionPlan::fromCategories(const QList<JunkCategory> &categories, DeleteMode mode)
{
    JunkDeletionPlan plan;
    for (const JunkCategory &category : categories) {
        Batch batch;
        batch.title = category.title;
        batch.symbol = category.symbol;
        batch.color = category.color;
        batch.mode = category.alwaysPermanent ? DeleteMode(DeleteMode::permanent) : mode;
        for (const FileItem &item : category.items) {
            if (!item.selected)
                continue;
            if (item.blockReason)
                plan.blocked << item;
            else
                batch.items << item;
        }
        if (!batch.items.isEmpty())
            plan.batches << batch;
    }
    return plan;
}
