#pragma once

#include "cleaning/JunkCategory.h"

#include <QList>
#include <QString>

#include <functional>

// The selection rules of a junk result, kept in one place: what a category's
// box shows and selects, what "select recommended" takes and what a plan
// needs reviewed. Each change returns whether anything changed, so the owner
// announces only real changes.
namespace JunkSelection {

// A category's counts, for its box and its selection line.
struct Tally
{
    int selected = 0;
    int selectable = 0; // items without a block reason
    int selectableSelected = 0;
    qint64 total = 0;
};

// What a category's box shows.
enum class Box { on, mixed, off };

Tally tally(const JunkCategory &category);
Box box(const Tally &tally);
// Categories the user confirms item by item: never taken by "select
// recommended", routine or scheduled clean-up.
bool needsReview(const JunkCategory &category);

// On selects every item without a block reason and leaves blocked ones as
// they are; off clears every item, blocked ones too. The user's choice is
// final: the items it reaches are no longer held for a running owner (so too
// with setItem and clear).
bool setCategory(JunkCategory &category, bool on);
// The box's click: an "on" box clears the category, a mixed or "off" one
// selects it. A category with nothing selectable does not change.
bool toggleCategory(JunkCategory &category);
bool setItem(JunkCategory &category, int item, bool on);
// Selects the suggested items without a block reason, outside the review
// categories.
bool selectSuggested(JunkCategory &category);
bool clear(JunkCategory &category);
bool hasUnselectedSuggestions(const QList<JunkCategory> &categories);
// Selects (and suggests) the items held back for a running owner once none of
// their owners runs, and drops the "is running" note they carried.
bool releaseHeld(JunkCategory &category, const std::function<bool(const QString &bundleID)> &isRunning);

} // namespace JunkSelection
