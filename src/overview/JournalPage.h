#pragma once

#include "overview/Journal.h"

#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <functional>

// The journal page: the timeline of clean-ups and notes by day, the week
// tiles, the "Undoable" filter and which folded rows are open. It reloads the
// stores whenever the history changes; the Trash state (which records still
// have files there, and roughly how many bytes) is worked out on a worker,
// and only the newest refresh's answer is shown. Lives on the GUI thread.
class JournalPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool onlyUndoable READ onlyUndoable WRITE setOnlyUndoable NOTIFY contentChanged)
    // Page names a note's "Open" may show.
    Q_PROPERTY(QStringList knownPages READ knownPages WRITE setKnownPages NOTIFY contentChanged)
    // Day groups: [{label, runs: [{id, merged, open, title, summary, timeRange, rows: [...]}]}],
    // each row {id, note, title, detail, symbol, undone, time, page, canOpen, canUndo, undoing}
    // (undoing: an undo of the record is running).
    Q_PROPERTY(QVariantList days READ days NOTIFY contentChanged)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY contentChanged)
    Q_PROPERTY(bool showsNothing READ showsNothing NOTIFY contentChanged)
    Q_PROPERTY(QString freedThisWeek READ freedThisWeekText NOTIFY contentChanged)
    Q_PROPERTY(QString actionsThisWeek READ actionsThisWeekText NOTIFY contentChanged)
    Q_PROPERTY(QString stillUndoable READ stillUndoableText NOTIFY contentChanged)
public:
    // What the Trash refresh finds.
    struct TrashState
    {
        qint64 pendingBytes = 0;
        QSet<QUuid> alive;
    };
    using TrashQuery = std::function<TrashState()>;

    explicit JournalPage(QObject *parent = nullptr);

    bool onlyUndoable() const { return m_onlyUndoable; }
    void setOnlyUndoable(bool on);
    const QStringList &knownPages() const { return m_knownPages; }
    void setKnownPages(const QStringList &pages);

    const QList<TimelineItem> &items() const { return m_items; }
    const QSet<QUuid> &alive() const { return m_trash.alive; }
    qint64 pendingTrash() const { return m_trash.pendingBytes; }
    QVariantList days() const { return m_days; }
    bool hasItems() const { return !m_items.isEmpty(); }
    bool showsNothing() const { return m_days.isEmpty(); }
    QString freedThisWeekText() const;
    QString actionsThisWeekText() const;
    QString stillUndoableText() const;

    // Reads both stores again and starts a Trash refresh.
    Q_INVOKABLE void reload();
    // Opens or closes a folded row (by its run id).
    Q_INVOKABLE void toggleRun(const QString &runID);
    // The clear-all dialog's confirmation.
    Q_INVOKABLE void clearAll();

    // Replaces the worker's Trash query (tests hold a refresh back with it).
    void setTrashQuery(TrashQuery query) { m_query = std::move(query); }
    // Refreshes started and not yet answered.
    int refreshesRunning() const { return m_running; }

signals:
    void contentChanged();
    // A Trash refresh came back (also one that was no longer the newest).
    void trashRefreshed();

private:
    void refreshTrash();
    void rebuild();

    QList<TimelineItem> m_items;
    TrashState m_trash;
    bool m_onlyUndoable = false;
    QStringList m_knownPages;
    QSet<QUuid> m_openRuns;
    QVariantList m_days;
    TrashQuery m_query;
    quint64 m_generation = 0;
    int m_running = 0;
};
