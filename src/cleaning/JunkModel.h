#pragma once

#include "cleaning/CleanupFailure.h"
#include "cleaning/JunkCategory.h"
#include "cleaning/JunkDeletionPlan.h"
#include "cleaning/SpaceHog.h"
#include "foundation/Feedback.h"
#include "foundation/RemoveResult.h"
#include "foundation/Task.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class JunkModelTestAccess;

// The one state object of junk cleaning, confined to the GUI thread, and the
// only place that changes it. It runs scans (visible with progress, or
// silent), publishes a result only while its scan is still the current one,
// measures large application-data folders after each scan, keeps the user's
// selection by the rules of JunkSelection and runs clean-ups. Others call its
// intents and listen to its signals.
class JunkModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by CleaningPages")
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool cleaning READ cleaning NOTIFY cleaningChanged)
    Q_PROPERTY(bool quickCleaning READ quickCleaning NOTIFY quickCleaningChanged)
    Q_PROPERTY(bool scannedOnce READ scannedOnce NOTIFY scannedOnceChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY progressChanged)
    Q_PROPERTY(QString lastRecordID READ lastRecordIDText NOTIFY lastRecordIDChanged)
    Q_PROPERTY(qint64 lastTrashed READ lastTrashed NOTIFY lastTrashedChanged)
    Q_PROPERTY(QVariant lastFreed READ lastFreedVariant NOTIFY lastFreedChanged)
    Q_PROPERTY(bool hogsScanning READ hogsScanning NOTIFY hogsChanged)
    Q_PROPERTY(QString focus READ focus NOTIFY focusChanged)
    Q_PROPERTY(qint64 totalFoundBytes READ totalFoundBytes NOTIFY categoriesChanged)

public:
    explicit JunkModel(QObject *parent = nullptr);
    ~JunkModel() override;

    // Published state.
    const QList<JunkCategory> &categories() const { return m_categories; }
    bool scanning() const { return m_scanning; }
    bool cleaning() const { return m_cleaning; }
    bool quickCleaning() const { return m_quickCleaning; }
    bool scannedOnce() const { return m_scannedOnce; }
    double progress() const { return m_progress; }
    QString progressLabel() const { return m_progressLabel; }
    const QList<SpaceHog> &hogs() const { return m_hogs; }
    bool hogsScanning() const { return m_hogsScanning; }
    QUuid scanGeneration() const { return m_scanGeneration; }
    // The section or category the page should show next (empty: none).
    QString focus() const { return m_focus.value_or(QString()); }

    // Bookkeeping of the last clean-up.
    std::optional<QUuid> lastRecordID() const { return m_lastRecordID; }
    QString lastRecordIDText() const;
    qint64 lastTrashed() const { return m_lastTrashed; }
    std::optional<qint64> lastFreed() const { return m_lastFreed; }
    QVariant lastFreedVariant() const;
    const QList<CleanupFailure> &cleanupFailures() const { return m_cleanupFailures; }
    const std::optional<RemoveResult> &lastCleanupResult() const { return m_lastCleanupResult; }
    // Plans already run; a plan runs at most once.
    const QSet<QUuid> &consumedPlans() const { return m_consumedPlans; }

    // Scans. The visible scan returns at once while a scan or a clean-up runs.
    Q_INVOKABLE void startScan() { startScanFuture(); }
    QFuture<void> startScanFuture();
    Q_INVOKABLE void cancelScan();
    // The silent scan, in the background: the assembled categories, no model
    // field touched.
    QFuture<QList<JunkCategory>> scanCategories();
    // The scan body shared by both, on the calling (background) thread.
    static QList<JunkCategory> runScan(const std::function<void(int, int, const QString &)> &progress);
    // Tests may replace the scan pipeline with a fixed result (runs on a worker thread).
    using CategoryScan = std::function<QList<JunkCategory>()>;
    void setCategoryScan(CategoryScan scan) { m_categoryScan = std::move(scan); }

    // Runs a deletion plan (none: the current selection with the stored delete
    // mode) through JunkCleanupRun, then writes the clean record "Clean system
    // junk", the page state and the report. With `rescan`, the page scans
    // again when nothing failed. Answers the run's result (with the id of its
    // clean record) once the page is settled, or none when the clean-up did
    // not start (a scan or clean-up was under way, nothing to remove, or the
    // plan already ran).
    QFuture<std::optional<RemoveResult>> runCleanup(std::optional<JunkDeletionPlan> plan, bool rescan,
                                                    bool retryAsAdministrator);
    // Quick clean: a scan shown as scanning, then the safe cache categories
    // (user caches, browsers, AI caches) keep the selection the scan gave them,
    // everything else is cleared, and what stays selected outside the review
    // categories moves to the Trash; then the page scans again. Returns at
    // once while a scan, a clean-up or another quick clean runs.
    QFuture<void> quickClean();

    // Puts the last clean-up's Trash items back through the clean history,
    // telling the window when the undo starts and ends (feedback), then
    // restoreFinished.
    Q_INVOKABLE void restoreLastClean();
    // The last clean-up's Trash items came back: nothing is left to restore
    // and its result is no longer shown.
    void recordRestored(const QUuid &recordID);
    // A restore of this record ended (`complete`: nothing is left to
    // restore). Whatever came back is no longer in the Trash, so a scanned
    // list no longer matches the disk: the page scans again, after a scan
    // already under way.
    void restoreFinished(const QUuid &recordID, bool complete);
    // The last clean-up's Trash items were removed for good: nothing is left
    // to restore.
    void recordPurged(const QUuid &recordID);
    // A purge of this record's Trash items ended (`complete`: nothing is left
    // in the Trash). What it deleted is no longer in the Trash either, so the
    // page scans again as after a restore, and keeps what the last clean-up
    // freed.
    void purgeFinished(const QUuid &recordID, bool complete);

    // Forgets the last clean-up's result and freed amount (a new checkup
    // replaces what the last clean-up showed).
    Q_INVOKABLE void clearLastResult();

    // Asks the page to show a section or category (empty: nothing pending).
    Q_INVOKABLE void requestFocus(const QString &anchor);

    // Selection, by the rules of JunkSelection.
    Q_INVOKABLE void setCategorySelected(int index, bool on);
    // The category box's click.
    Q_INVOKABLE void toggleCategory(int index);
    Q_INVOKABLE void setItemSelected(int category, int item, bool on);
    Q_INVOKABLE void selectSuggested();
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE bool hasUnselectedSuggestions() const;
    Q_INVOKABLE bool planNeedsReview() const;
    // Opens or closes a category's card.
    Q_INVOKABLE void toggleExpanded(int index);
    qint64 totalFoundBytes() const;

    // Large application-data folders found after a scan.
    static constexpr qint64 hogThreshold = 524288000; // 500 MiB
    static bool isHog(qint64 bytes) { return bytes >= hogThreshold; }
    static QList<SpaceHog> measureHogs(const QList<FileItem> &junkItems);

signals:
    // A new list of categories (a scan's result or what a clean-up left), or
    // the same list with its texts in a newly chosen language.
    void categoriesChanged();
    // The selection of one category changed (-1: of several).
    void selectionChanged(int category);
    // One category's card opened or closed.
    void expandedChanged(int category);
    void scanningChanged();
    void cleaningChanged();
    void quickCleaningChanged();
    void scannedOnceChanged();
    void progressChanged();
    void hogsChanged();
    void focusChanged();
    void lastRecordIDChanged();
    void lastTrashedChanged();
    void lastFreedChanged();
    void cleanupFailuresChanged();
    // A visible scan finished and its result is published.
    void scanPublished();
    // What the window shows for this page: clean-up reports, undo, messages,
    // page requests.
    void feedback(const Feedback &feedback);

private:
    friend class JunkModelTestAccess;

    void setCategories(const QList<JunkCategory> &categories);
    void setCleaning(bool cleaning);
    void setQuickCleaning(bool value);
    void setProgress(double progress);
    void setProgressLabel(const QString &label);
    void setScanning(bool scanning);
    void setScannedOnce(bool value);
    void setLastRecordID(const std::optional<QUuid> &value);
    void setLastTrashed(qint64 value);
    void setLastFreed(const std::optional<qint64> &value);
    void setCleanupFailures(const QList<CleanupFailure> &failures);
    void setLastCleanupResult(const std::optional<RemoveResult> &result);
    void reportProgress(int done, int total, const QString &label, const QUuid &generation);
    QFuture<std::optional<RemoveResult>> finishCleanup(RemoveResult result, bool rescan);
    void startHogScan();
    // Scans again once the Trash changed under a shown result (after a scan
    // already under way); with `keepFreed`, what the last clean-up freed stays.
    void scanAfterTrashChange(bool keepFreed);
    // Offers the items held back for a running owner once none of their
    // owners runs any more.
    void releaseHeldItems();
    // Takes off the shown result the items at or under `removed`, which a
    // removal run (the scheduled clean-up, another page) took away.
    void forgetRemoved(const QStringList &removed);

    QList<JunkCategory> m_categories;
    bool m_scanning = false;
    bool m_cleaning = false;
    bool m_quickCleaning = false;
    bool m_scannedOnce = false;
    double m_progress = 0;
    QString m_progressLabel;
    QList<SpaceHog> m_hogs;
    bool m_hogsScanning = false;
    std::optional<Task::Token> m_hogTask;
    QUuid m_scanGeneration = QUuid::createUuid();
    QUuid m_activeScan; // the generation of the visible scan that set `scanning`
    std::optional<QString> m_focus;
    std::optional<QUuid> m_lastRecordID;
    qint64 m_lastTrashed = 0;
    std::optional<qint64> m_lastFreed;
    QList<CleanupFailure> m_cleanupFailures;
    std::optional<RemoveResult> m_lastCleanupResult;
    QSet<QUuid> m_consumedPlans;
    CategoryScan m_categoryScan;
    bool m_rescanPending = false; // a restore ended while a scan ran
};

qint64 totalBytes(const JunkCategory &category);
