/*
 * Merges the clean-up and note stores into one timeline and deletes either store. Deletions end in
 * an announcement, which is how open pages learn to read again.
 */
#include "overview/Journal.h"

#include "foundation/CleanHistory.h"

#include <algorithm>

QUuid TimelineItem::id() const
{
    // The kind is tested first because std::get throws on the alternative that is not held.
    return isClean() ? record().id : note().id;
}

QDateTime TimelineItem::date() const
{
    return isClean() ? record().date : note().date;
}

QString TimelineItem::title() const
{
    return isClean() ? record().title : note().title;
}

QList<TimelineItem> Journal::timeline(const QList<CleanRecord> &records, const QList<JournalEntry> &notes)
{
    QList<TimelineItem> items;
    items.reserve(records.size() + notes.size());
    for (const CleanRecord &record : records)
        items.append(record);
    for (const JournalEntry &note : notes)
        items.append(note);
    // Stability matters: records were appended before notes, so equal dates keep that order.
    std::stable_sort(items.begin(), items.end(),
                     [](const TimelineItem &a, const TimelineItem &b) { return a.date() > b.date(); });
    return items;
}

void Journal::removeStore(const QString &storeKey)
{
    if (storeKey == CleanHistory::key) {
        CleanHistory::removeStored();
    } else if (storeKey == Journal::key) {
        Journal::removeStored();
    }
    // Runs for an unknown key too, so listeners may reload with nothing deleted.
    CleanHistory::announceChange();
}

void Journal::clearAll()
{
    removeStore(CleanHistory::key);
    removeStore(key);
}
