#include "cleaning/JunkSelection.h"

namespace JunkSelection {

Tally tally(const JunkCategory &category)
{
    Tally t;
    for (const FileItem &item : category.items) {
        t.total += item.size;
        if (item.selected)
            ++t.selected;
        if (!item.blockReason) {
            ++t.selectable;
            if (item.selected)
                ++t.selectableSelected;
        }
    }
    return t;
}

Box box(const Tally &tally)
{
    if (tally.selected == 0)
        return Box::off;
    return tally.selectableSelected == tally.selectable ? Box::on : Box::mixed;
}

bool needsReview(const JunkCategory &category)
{
    return category.review || category.alwaysPermanent;
}

bool setCategory(JunkCategory &category, bool on)
{
    bool changed = false;
    for (FileItem &item : category.items) {
        if ((on && item.blockReason) || item.selected == on)
            continue;
        item.selected = on;
        changed = true;
    }
    return changed;
}

bool toggleCategory(JunkCategory &category)
{
    const Tally t = tally(category);
    if (t.selectable == 0)
        return false;
    return setCategory(category, box(t) != Box::on);
}

bool setItem(JunkCategory &category, int item, bool on)
{
    if (item < 0 || item >= category.items.size() || category.items.at(item).selected == on)
        return false;
    category.items[item].selected = on;
    return true;
}

bool selectSuggested(JunkCategory &category)
{
    if (needsReview(category))
        return false;
    bool changed = false;
    for (FileItem &item : category.items) {
        if (item.suggested && !item.blockReason && !item.selected) {
            item.selected = true;
            changed = true;
        }
    }
    return changed;
}

bool clear(JunkCategory &category)
{
    return setCategory(category, false);
}

bool hasUnselectedSuggestions(const QList<JunkCategory> &categories)
{
    for (const JunkCategory &category : categories) {
        if (needsReview(category))
            continue;
        for (const FileItem &item : category.items)
            if (item.suggested && !item.selected && !item.blockReason)
                return true;
    }
    return false;
}

} // namespace JunkSelection
