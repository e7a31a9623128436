#pragma once

#include "overview/Journal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The rules and texts of the journal's rows: one clean record or note, or
// several same-titled clean records of a day folded into one row. Texts are
// made by the language rule at the moment of the call.
namespace TimelineRows {

// Bytes a record moved to the Trash. Records written before the trashed
// share was kept count everything as trashed when they had undo pairs or a
// purge.
qint64 effectiveTrashedBytes(const CleanRecord &record);
// Bytes a record gave back for good: what it deleted outright plus what was
// later deleted from the Trash; an undone record only the latter.
qint64 freedBytes(const CleanRecord &record);

// The row's icon and whether it wears the orange of an undone record.
QString symbol(const TimelineItem &item, bool inTrash);
bool undoneTint(const TimelineItem &item);
// The line under the title.
QString detail(const TimelineItem &item, bool inTrash);
// A note with a known page other than What Pemmo Did offers "Open".
bool canOpen(const TimelineItem &item, const QStringList &knownPages);
// A record still in the Trash offers Undo and "Delete from Trash…".
bool canUndo(const TimelineItem &item, bool inTrash);

// The time of day of a row, by the locale of the interface language.
QString timeText(const QDateTime &date);
// "Today", "Yesterday" or the date with short month, day and weekday.
QString dayLabel(const QDate &day, const QDate &today);

// The folded row: "<title> ×<n>", "<n> items, <size> freed" and the time
// range oldest–newest (empty without records). `records` newest first.
QString mergedTitle(const QList<CleanRecord> &records);
QString mergedSummary(const QList<CleanRecord> &records);
QString mergedTimeRange(const QList<CleanRecord> &records);

} // namespace TimelineRows
