/*
 * Works out and changes which items of a junk category are selected. The functions keep no state
 * of their own: they read or edit the category passed in, and its item flags carry everything from
 * one call to the next. Counts flow from tally through box into toggleCategory, which hands the
 * actual change to setCategory.
 */
#include "cleaning/JunkSelection.h"

#include <algorithm>

namespace JunkSelection {

namespace {

// Ends an item's hold for a running owner. Its "is running" note goes with it:
// the page shows such an item only once its owners no longer run.
void endHold(FileItem &item)
{
    // Without this guard, the reset below would also erase notes that have nothing to do with a
    // hold.
    if (!item.heldForRunningOwner)
        return;
    item.heldForRunningOwner = false;
    item.note.reset();
}

} // namespace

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
    // Blocked items count in `selected`, so one selected blocked item beside two unselected free
    // ones gives 1 selected, 0 of 2 selectable: mixed, not off.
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
        if (on && item.blockReason)
            continue;
        // Comes before the equality check so that an item already in the wanted state loses its
        // hold too; otherwise releaseHeld could later reselect what the user had cleared.
        endHold(item);
        if (item.selected == on)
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
    if (item < 0 || item >= category.items.size())
        return false;
    endHold(category.items[item]);
    if (category.items.at(item).selected == on)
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
        // Same condition as in hasUnselectedSuggestions; keep both in step, so that it reports
        // true exactly when this would change something.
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

bool releaseHeld(JunkCategory &category, const std::function<bool(const QString &bundleID)> &isRunning)
{
    bool changed = false;
    for (FileItem &item : category.items) {
        // An empty owner list makes any_of false, so such a held item is released at once.
        if (!item.heldForRunningOwner
            || std::any_of(item.stoppedOwnerIDs.cbegin(), item.stoppedOwnerIDs.cend(), isRunning))
            continue;
        endHold(item);
        item.suggested = true;
        if (!item.blockReason)
            item.selected = true;
        changed = true;
    }
    return changed;
}

} // namespace JunkSelection
