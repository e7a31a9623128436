/*
 * Keeps the page's state and flattens it into the nested maps that QML reads. A history change
 * reloads both stores, rebuilds the rows at once with the Trash state already held, then queries
 * the Trash on a worker; the answer triggers a second rebuild. Filter, page names, open rows and
 * running undos only rebuild from what is in memory. Each rebuild replaces the whole day list and
 * ends in one contentChanged.
 */
#include "overview/JournalPage.h"

#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "overview/JournalDays.h"
#include "overview/TimelineRows.h"

#include <QPointer>
#include <QtConcurrent>

namespace {

// Runs on a worker thread, so it touches no page member and hands its result back by value.
JournalPage::TrashState queryTrash()
{
    JournalPage::TrashState state;
    state.pendingBytes = CleanHistory::pendingTrashBytes();
    state.alive = CleanHistory::recordIDsInTrash();
    return state;
}

QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// The caller decides inTrash, and the texts, symbol and undo offer of the row all follow from it.
// The note's page is read only behind isNote(), since note() throws for a clean record.
QVariantMap rowMap(const TimelineItem &item, bool inTrash, const QStringList &knownPages)
{
    return {
        {QStringLiteral("id"), idText(item.id())},
        {QStringLiteral("note"), item.isNote()},
        {QStringLiteral("title"), item.title()},
        {QStringLiteral("detail"), TimelineRows::detail(item, inTrash)},
        {QStringLiteral("symbol"), TimelineRows::symbol(item, inTrash)},
        {QStringLiteral("undone"), TimelineRows::undoneTint(item)},
        {QStringLiteral("time"), TimelineRows::timeText(item.date())},
        {QStringLiteral("page"), item.isNote() ? item.note().page.value_or(QString()) : QString()},
        {QStringLiteral("canOpen"), TimelineRows::canOpen(item, knownPages)},
        {QStringLiteral("canUndo"), TimelineRows::canUndo(item, inTrash)},
        {QStringLiteral("undoing"), item.isClean() && CleanHistory::undoRunning(item.id())},
    };
}

} // namespace

JournalPage::JournalPage(QObject *parent)
    : QObject(parent)
    , m_query(&queryTrash)
{
    // Connected before the first load, so a change announced from then on leads to another reload.
    connect(&CleanHistory::shared(), &CleanHistory::historyChanged, this, &JournalPage::reload);
    // An undo asked from here or anywhere else shows on its row while it runs.
    connect(&CleanHistory::shared(), &CleanHistory::undoRunningChanged, this, &JournalPage::rebuild);
    reload();
}

void JournalPage::setOnlyUndoable(bool on)
{
    // Returning early on an equal value spares QML a rebuild of every row and a needless
    // contentChanged.
    if (m_onlyUndoable == on)
        return;
    m_onlyUndoable = on;
    rebuild();
}

void JournalPage::setKnownPages(const QStringList &pages)
{
    if (m_knownPages == pages)
        return;
    m_knownPages = pages;
    rebuild();
}

QString JournalPage::freedThisWeekText() const
{
    // Worked out at each read from the unfiltered items, so the filter leaves the figure alone.
    // The clock moving on does not signal; the text is refreshed by the next contentChanged.
    return formatBytes(JournalDays::freedThisWeek(m_items, Clock::shared().now()));
}

QString JournalPage::actionsThisWeekText() const
{
    return Lang::counted(JournalDays::actionsThisWeek(m_items, Clock::shared().now()), "%1 件事", "%1 action",
                         "%1 actions");
}

QString JournalPage::stillUndoableText() const
{
    // Stands at zero bytes until the first Trash answer arrives.
    return formatBytes(m_trash.pendingBytes);
}

void JournalPage::reload()
{
    m_items = Journal::timeline(CleanHistory::load(), Journal::load());
    // Shows the new items without waiting for the worker; until it answers, rows are judged by the
    // previous Trash state.
    rebuild();
    refreshTrash();
}

void JournalPage::refreshTrash()
{
    // Numbers the refresh so that its answer can be told from a newer one's. If refreshes 1 and 2
    // are both out and 1 answers last, 1 differs from the current 2 and its state is dropped.
    const quint64 generation = ++m_generation;
    ++m_running;
    QPointer<JournalPage> self(this);
    // The qApp context brings the continuation back to the main thread, where the members may be
    // changed. The page can be destroyed while the query runs, hence the guarded pointer.
    QtConcurrent::run(m_query).then(qApp, ifAlive(this, [self, generation](const TrashState &state) {
                                        if (!self)
                                            return;
                                        // Counted down before the generation test, because a
                                        // superseded refresh has also been answered.
                                        --self->m_running;
                                        if (generation == self->m_generation) {
                                            self->m_trash = state;
                                            self->rebuild();
                                        }
                                        emit self->trashRefreshed();
                                    }));
}

void JournalPage::toggleRun(const QString &runID)
{
    const QUuid id = QUuid::fromString(runID);
    // A run's id is that of its newest item, so a run that gains a newer record is looked up under
    // another id and starts closed.
    if (m_openRuns.contains(id))
        m_openRuns.remove(id);
    else
        m_openRuns.insert(id);
    rebuild();
}

void JournalPage::clearAll()
{
    // No member is reset here: the announcements from the removals reach reload(), which empties
    // the list.
    Journal::clearAll();
}

void JournalPage::rebuild()
{
    const QDate today = Clock::shared().now().toLocalTime().date();
    const QList<JournalDay> days =
        JournalDays::group(JournalDays::shown(m_items, m_trash.alive, m_onlyUndoable), m_trash.alive);
    m_days.clear();
    for (const JournalDay &day : days) {
        QVariantList runs;
        for (const JournalRun &run : day.runs) {
            QVariantMap entry{{QStringLiteral("id"), idText(run.id())}, {QStringLiteral("merged"), run.merged()}};
            QVariantList rows;
            if (run.merged()) {
                QList<CleanRecord> records;
                for (const TimelineItem &item : run.items) {
                    if (item.isClean()) {
                        records.append(item.record());
                        // group() folds no record it finds in the Trash, so false holds for the
                        // rows of a merged run.
                        rows.append(rowMap(item, false, m_knownPages));
                    }
                }
                entry.insert(QStringLiteral("open"), m_openRuns.contains(run.id()));
                entry.insert(QStringLiteral("title"), TimelineRows::mergedTitle(records));
                entry.insert(QStringLiteral("summary"), TimelineRows::mergedSummary(records));
                entry.insert(QStringLiteral("timeRange"), TimelineRows::mergedTimeRange(records));
            } else {
                const TimelineItem &item = run.items.first();
                // Tests the id alone; whether the record is undoable is checked again where the
                // undo offer is made.
                const bool inTrash = item.isClean() && m_trash.alive.contains(item.id());
                rows.append(rowMap(item, inTrash, m_knownPages));
            }
            entry.insert(QStringLiteral("rows"), rows);
            runs.append(entry);
        }
        m_days.append(QVariantMap{{QStringLiteral("label"), TimelineRows::dayLabel(day.day, today)},
                                  {QStringLiteral("runs"), runs}});
    }
    emit contentChanged();
}

#include "moc_JournalPage.cpp"
