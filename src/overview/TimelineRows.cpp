#include "overview/TimelineRows.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"

#include <QLocale>

#include <algorithm>

namespace {

bool hasPairs(const CleanRecord &r)
{
    return r.undo && !r.undo->isEmpty();
}

bool isUndone(const CleanRecord &r)
{
    return r.undone.value_or(false);
}

// The system's locale when it speaks the interface language, otherwise that
// language's usual one.
QLocale displayLocale()
{
    const QLocale system;
    if (Lang::isEnglish())
        return system.language() == QLocale::English ? system : QLocale(QLocale::English, QLocale::UnitedStates);
    return system.language() == QLocale::Chinese ? system : QLocale(QLocale::Chinese, QLocale::China);
}

} // namespace

qint64 TimelineRows::effectiveTrashedBytes(const CleanRecord &r)
{
    if (r.trashedBytes && (r.schema || *r.trashedBytes >= 1))
        return *r.trashedBytes;
    return hasPairs(r) || r.purgedBytes ? r.bytes : 0;
}

qint64 TimelineRows::freedBytes(const CleanRecord &r)
{
    const qint64 purged = r.purgedBytes.value_or(0);
    if (isUndone(r)) {
        // An undo brings back only what went to the Trash: what the run
        // deleted outright stays freed. A record that does not know its
        // trashed share could be undone only when all of it was trashed.
        const bool knownShare = r.trashedBytes && (r.schema || *r.trashedBytes >= 1);
        return (knownShare ? std::max<qint64>(r.bytes - *r.trashedBytes, 0) : 0) + purged;
    }
    return std::max<qint64>(r.bytes - effectiveTrashedBytes(r), 0) + purged;
}

QString TimelineRows::symbol(const TimelineItem &item, bool inTrash)
{
    if (item.isNote())
        return item.note().symbol;
    const CleanRecord &r = item.record();
    if (isUndone(r))
        return QStringLiteral("arrow.uturn.backward");
    if (hasPairs(r) && inTrash)
        return QStringLiteral("trash");
    return QStringLiteral("checkmark.seal");
}

bool TimelineRows::undoneTint(const TimelineItem &item)
{
    return item.isClean() && isUndone(item.record());
}

QString TimelineRows::detail(const TimelineItem &item, bool inTrash)
{
    if (item.isNote())
        return Lang::pick("仅记录 · ", "Log only · ") + item.note().detail;
    const CleanRecord &r = item.record();
    QString text = r.statusText();
    if (isUndone(r))
        text += Lang::pick(" · 已放回原处", " · restored");
    else if (r.isUndoable() && inTrash)
        text += Lang::pick(" · 在废纸篓里，可以撤回", " · in the Trash, undoable");
    else if (r.isUndoable() || r.purgedBytes)
        // A full purge leaves no pairs behind: its files went to the Trash
        // and were deleted from there, not deleted outright.
        text += Lang::pick(" · 恢复已失效（废纸篓中未找到）", " · Restore expired (not found in Trash)");
    else
        text += Lang::pick(" · 已永久删除", " · permanently removed");
    return text;
}

bool TimelineRows::canOpen(const TimelineItem &item, const QStringList &knownPages)
{
    // The rows are shown on What Pemmo Did: a note that leads there (the
    // free-up plan's) would open the page it is already on.
    return item.isNote() && item.note().page && *item.note().page != QLatin1String("journal")
           && knownPages.contains(*item.note().page);
}

bool TimelineRows::canUndo(const TimelineItem &item, bool inTrash)
{
    return inTrash && item.isClean() && item.record().isUndoable();
}

QString TimelineRows::timeText(const QDateTime &date)
{
    return displayLocale().toString(date.toLocalTime().time(), QLocale::ShortFormat);
}

QString TimelineRows::dayLabel(const QDate &day, const QDate &today)
{
    if (day == today)
        return Lang::pick("今天", "Today");
    if (day == today.addDays(-1))
        return Lang::pick("昨天", "Yesterday");
    return displayLocale().toString(day, Lang::pick("M月d日 ddd", "ddd, MMM d"));
}

QString TimelineRows::mergedTitle(const QList<CleanRecord> &records)
{
    if (records.isEmpty())
        return {};
    return records.first().title + QStringLiteral(" ×") + QString::number(records.size());
}

QString TimelineRows::mergedSummary(const QList<CleanRecord> &records)
{
    qint64 count = 0;
    qint64 freed = 0;
    for (const CleanRecord &r : records) {
        count += r.count;
        freed += freedBytes(r);
    }
    return Lang::pick(QStringLiteral("共 %1 项，腾出 %2"), QStringLiteral("%1 items, %2 freed"))
        .arg(count)
        .arg(formatBytes(freed));
}

QString TimelineRows::mergedTimeRange(const QList<CleanRecord> &records)
{
    if (records.isEmpty())
        return {};
    return timeText(records.last().date) + QChar(0x2013) + timeText(records.first().date);
}
