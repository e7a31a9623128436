#pragma once

#include "overview/Journal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QUuid>

// One row of a day: a single item, or same-titled clean records folded
// together (newest first). Its identity is the id of its first item.
struct JournalRun
{
    QList<TimelineItem> items;
    QUuid id() const { return items.first().id(); }
    bool merged() const { return items.size() > 1; }
};

// The items of one local calendar day, cut into rows.
struct JournalDay
{
    QDate day;
    QList<JournalRun> runs;
};

// How the journal page groups and counts its timeline. `alive` holds the ids
// of clean records with files still in the Trash.
namespace JournalDays {

// Everything, or only the clean records that can still be undone from the Trash.
QList<TimelineItem> shown(const QList<TimelineItem> &items, const QSet<QUuid> &alive, bool onlyUndoable);

// Consecutive items of the same local day (the items are newest first), each
// day cut into runs: notes, undone records and records still in the Trash
// stand alone; every other record joins the first earlier record of its day
// with the same title that also has nothing left in the Trash.
QList<JournalDay> group(const QList<TimelineItem> &items, const QSet<QUuid> &alive);

// The week tiles: bytes freed by the records of the last 604,800 seconds (an
// undone record's only by what it deleted outright or was later removed from
// the Trash), and the number of items (records and notes) of that time.
qint64 freedThisWeek(const QList<TimelineItem> &items, const QDateTime &now);
int actionsThisWeek(const QList<TimelineItem> &items, const QDateTime &now);

} // namespace JournalDays
