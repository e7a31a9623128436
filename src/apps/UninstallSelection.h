#pragma once

#include "apps/UninstallReview.h"
#include "foundation/FileItem.h"
#include "foundation/ItemKind.h"

#include <QList>
#include <QVariant>

// The selection rules over an application's found files: what each mode
// ticks by default, what reset mode locks, and the sums and groups the page
// shows. Plain functions over the item list; the model owns the list.
class UninstallSelection
{
public:
    // The kinds reset mode keeps: the application, its launch items and receipts.
    static bool lockedInReset(ItemKind kind);
    // Uninstall ticks every item without a note; reset ticks the unlocked ones
    // without a note and never a locked one.
    static void applyModeDefaults(QList<FileItem> &items, UninstallMode mode);

    static bool groupSelected(const QList<FileItem> &items, ItemKind kind);
    // The group's own checkbox ticks flagged items of the group as well.
    static void setGroupSelected(QList<FileItem> &items, int kind, bool on);
    // Ticks every eligible item (no note, not locked in reset); clearing clears all.
    static void setAllSelected(QList<FileItem> &items, UninstallMode mode, bool on);
    // The select-all control: true, false, or none when no item is eligible.
    static QVariant selectAllState(const QList<FileItem> &items, UninstallMode mode);

    static QList<FileItem> selected(const QList<FileItem> &items);
    static int selectedCount(const QList<FileItem> &items);
    static qint64 selectedSize(const QList<FileItem> &items);
    static qint64 totalSize(const QList<FileItem> &items);
    // The kinds present, in the kinds' own order.
    static QList<ItemKind> groups(const QList<FileItem> &items);
    // One map per group for the review face: kind, title, symbol, colour,
    // count, size, selected, locked.
    static QVariantList groupsList(const QList<FileItem> &items, UninstallMode mode);
};
