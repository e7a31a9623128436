/*
 * Decides which found files are ticked and derives counts, sizes and group rows from the list. The
 * functions keep no state: the caller passes its list, and those that modify it change only the
 * selected flags. Two things hold an item back, a note and, in reset mode, a locked kind. Mode
 * defaults and select-all heed both, while setGroupSelected looks at neither.
 */
#include "apps/UninstallSelection.h"

#include <algorithm>

bool UninstallSelection::lockedInReset(ItemKind kind)
{
    return kind == ItemKind::app || kind == ItemKind::launchItem || kind == ItemKind::receipt;
}

void UninstallSelection::applyModeDefaults(QList<FileItem> &items, UninstallMode mode)
{
    for (FileItem &item : items) {
        // Uninstall sets only the kinds that reset unticks. After a switch from reset, an
        // application without a note is ticked again, while an appSupport item the user had
        // unticked stays so.
        if (mode == UninstallMode::uninstall) {
            if (lockedInReset(item.kind))
                item.selected = !item.note.has_value();
        } else if (lockedInReset(item.kind)) {
            item.selected = false;
        } else if (!item.note) {
            // An unlocked item with a note keeps whatever tick it had.
            item.selected = true;
        }
    }
}

bool UninstallSelection::groupSelected(const QList<FileItem> &items, ItemKind kind)
{
    bool any = false;
    for (const FileItem &item : items) {
        if (item.kind != kind)
            continue;
        any = true;
        if (!item.selected)
            return false;
    }
    // False for a kind with no items, rather than true for want of an unticked one.
    return any;
}

void UninstallSelection::setGroupSelected(QList<FileItem> &items, int kind, bool on)
{
    for (FileItem &item : items) {
        // `kind` is the raw number that groupsList sends out under "kind"; a number no item has
        // changes nothing.
        if (int(item.kind.value()) == kind)
            item.selected = on;
    }
}

void UninstallSelection::setAllSelected(QList<FileItem> &items, UninstallMode mode, bool on)
{
    const bool reset = mode == UninstallMode::reset;
    for (FileItem &item : items) {
        // Ticking leaves ineligible items as they are, so a noted item ticked through its group
        // stays ticked.
        const bool eligible = !item.note && !(reset && lockedInReset(item.kind));
        if (eligible)
            item.selected = on;
        else if (!on)
            item.selected = false; // nothing stays selected
    }
}

QVariant UninstallSelection::selectAllState(const QList<FileItem> &items, UninstallMode mode)
{
    const bool reset = mode == UninstallMode::reset;
    bool any = false;
    bool all = true;
    for (const FileItem &item : items) {
        // Items that select-all would not tick have no say: two ticked eligible items and one
        // unticked item with a note still give true.
        if (item.note || (reset && lockedInReset(item.kind)))
            continue;
        any = true;
        all = all && item.selected;
    }
    if (!any)
        return QVariant(); // no select-all control
    return all;
}

QList<FileItem> UninstallSelection::selected(const QList<FileItem> &items)
{
    QList<FileItem> list;
    for (const FileItem &item : items) {
        if (item.selected)
            list.append(item);
    }
    return list;
}

int UninstallSelection::selectedCount(const QList<FileItem> &items)
{
    return int(std::count_if(items.begin(), items.end(), [](const FileItem &item) { return item.selected; }));
}

qint64 UninstallSelection::selectedSize(const QList<FileItem> &items)
{
    qint64 sum = 0;
    for (const FileItem &item : items) {
        if (item.selected)
            sum += item.size;
    }
    return sum;
}

qint64 UninstallSelection::totalSize(const QList<FileItem> &items)
{
    qint64 sum = 0;
    for (const FileItem &item : items)
        sum += item.size;
    return sum;
}

QList<ItemKind> UninstallSelection::groups(const QList<FileItem> &items)
{
    QList<ItemKind> kinds;
    // Walking the kinds instead of the items gives a fixed order and lists each kind once, however
    // the files are sorted.
    for (ItemKind kind : ItemKind::allCases()) {
        if (std::any_of(items.begin(), items.end(), [kind](const FileItem &item) { return item.kind == kind; }))
            kinds.append(kind);
    }
    return kinds;
}

QVariantList UninstallSelection::groupsList(const QList<FileItem> &items, UninstallMode mode)
{
    QVariantList list;
    for (ItemKind kind : groups(items)) {
        qint64 size = 0;
        int count = 0;
        for (const FileItem &item : items) {
            if (item.kind == kind) {
                // Count and size cover the whole group, ticked or not, unlike selectedCount and
                // selectedSize.
                size += item.size;
                ++count;
            }
        }
        list.append(QVariantMap{{QStringLiteral("kind"), int(kind.value())},
                                {QStringLiteral("title"), kind.title()},
                                {QStringLiteral("symbol"), kind.symbol()},
                                {QStringLiteral("color"), kind.color()},
                                {QStringLiteral("count"), count},
                                {QStringLiteral("size"), double(size)},
                                {QStringLiteral("selected"), groupSelected(items, kind)},
                                {QStringLiteral("locked"), mode == UninstallMode::reset && lockedInReset(kind)}});
    }
    return list;
}
