/*
 * Turns the flat, newest-first timeline into days and rows, and adds up the week's figures. One
 * test of what is still in the Trash drives both the filter and the choice of which records may
 * fold. Grouping makes a single pass and relies on the input order; the week counts work in any
 * order.
 */
#include "overview/JournalDays.h"

#include "overview/TimelineRows.h"

#include <QHash>

namespace {

constexpr qint64 kWeekSeconds = 604800;

bool inTrash(const TimelineItem &item, const QSet<QUuid> &alive)
{
    // isClean() must come first: record() throws for a note.
    return item.isClean() && item.record().isUndoable() && alive.contains(item.id());
}

// Items that stand in a run of their own.
bool standsAlone(const TimelineItem &item, const QSet<QUuid> &alive)
{
    return item.isNote() || item.record().undone.value_or(false) || inTrash(item, alive);
}

bool withinWeek(const TimelineItem &item, const QDateTime &now)
{
    // The comparison is strict, so an item exactly 604,800 seconds old is out, while one dated
    // after now counts.
    return item.date() > now.addSecs(-kWeekSeconds);
}

} // namespace

QList<TimelineItem> JournalDays::shown(const QList<TimelineItem> &items, const QSet<QUuid> &alive, bool onlyUndoable)
{
    if (!onlyUndoable)
        return items;
    QList<TimelineItem> kept;
    for (const TimelineItem &item : items) {
        if (inTrash(item, alive))
            kept.append(item);
    }
    return kept;
}

QList<JournalDay> JournalDays::group(const QList<TimelineItem> &items, const QSet<QUuid> &alive)
{
    QList<JournalDay> days;
    // Within the current day: the run each foldable title started.
    QHash<QString, qsizetype> foldable;
    for (const TimelineItem &item : items) {
        const QDate day = item.date().toLocalTime().date();
        // Only the last day is compared, so unsorted items would give the same date several
        // groups.
        if (days.isEmpty() || days.last().day != day) {
            days.append(JournalDay{day, {}});
            // The stored indices point into the previous day's runs and mean nothing in the new
            // one.
            foldable.clear();
        }
        QList<JournalRun> &runs = days.last().runs;
        if (standsAlone(item, alive)) {
            // Not entered in foldable, so later items never join it, yet it does not stop a fold
            // around it either.
            runs.append(JournalRun{{item}});
            continue;
        }
        const auto found = foldable.constFind(item.title());
        if (found != foldable.constEnd()) {
            runs[*found].items.append(item);
        } else {
            // The size before the append is the new run's index. For titles A, B, A the map holds
            // A at 0 and B at 1, and the third item joins run 0, above B.
            foldable.insert(item.title(), runs.size());
            runs.append(JournalRun{{item}});
        }
    }
    return days;
}

qint64 JournalDays::freedThisWeek(const QList<TimelineItem> &items, const QDateTime &now)
{
    qint64 freed = 0;
    for (const TimelineItem &item : items) {
        // An undone record still counts what it deleted outright or what was
        // later removed from the Trash (freedBytes leaves out what came back).
        if (item.isClean() && withinWeek(item, now))
            freed += TimelineRows::freedBytes(item.record());
    }
    return freed;
}

int JournalDays::actionsThisWeek(const QList<TimelineItem> &items, const QDateTime &now)
{
    int count = 0;
    for (const TimelineItem &item : items) {
        if (withinWeek(item, now))
            ++count;
    }
    return count;
}
