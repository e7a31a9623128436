#pragma once

#include "cleaning/CleanupFailure.h"
#include "cleaning/JunkDeletionPlan.h"
#include "cleaning/SpaceHog.h"
#include "foundation/JunkCategory.h"
#include "foundation/RemoveResult.h"
#include "foundation/Task.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>


// The one state object of junk cleaning, confined to the GUI thread. It runs
// scans (visible with progress, or silent), publishes a result only while its
// scan is still the current one, measures large application-data folders
// after each scan and keeps the user's selection operations.
class JunkModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool cleaning READ cleaning WRITE setCleaning NOTIFY cleaningChanged)
    Q_PROPERTY(bool scannedOnce READ scannedOnce NOTIFY scannedOnceChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY progressChanged)
    Q_PROPERTY(QString lastRecordID READ lastRecordIDText NOTIFY lastRecordIDChanged)
    Q_PROPERTY(qint64 lastTrashed READ lastTrashed NOTIFY lastTrashedChanged)
    Q_PROPERTY(QVariant lastFreed READ lastFreedVariant NOTIFY lastFreedChanged)
    Q_PROPERTY(bool hogsScanning READ hogsScanning NOTIFY hogsChanged)
    Q_PROPERTY(QString focus READ focus WRITE setFocus NOTIFY focusChanged)
    Q_PROPERTY(qint64 totalFoundBytes READ totalFoundBytes NOTIFY categoriesChanged)

public:
    explicit JunkModel(QObject *parent = nullptr);
    ~JunkModel() override;

    // Published state.
    const QList<JunkCategory> &categories() const { return m_categories; }
    void setCategories(const QList<JunkCategory> &categories);
    bool scanning() const { return m_scanning; }
    bool cleaning() const { return m_cleaning; }
    void setCleaning(bool cleaning);
    bool scannedOnce() const { return m_scannedOnce; }
    double progress() const { return m_progress; }
    void setProgress(double progress);
    QString progressLabel() const { return m_progressLabel; }
    void setProgressLabel(const QString &label);
    void setScanning(bool scanning);
    void setScannedOnce(bool value);
    const QList<SpaceHog> &hogs() const { return m_hogs; }
    bool hogsScanning() const { return m_hogsScanning; }
    QUuid scanGeneration() const { return m_scanGeneration; }
    QString focus() const { return m_focus.value_or(QString()); }
    void setFocus(const QString &focus);

    // Bookkeeping of the last clean-up.
    std::optional<QUuid> lastRecordID() const { return m_lastRecordID; }
    void setLastRecordID(const std::optional<QUuid> &value);
    QString lastRecordIDText() const;
    qint64 lastTrashed() const { return m_lastTrashed; }
    void setLastTrashed(qint64 value);
    std::optional<qint64> lastFreed() const { return m_lastFreed; }
    void setLastFreed(const std::optional<qint64> &value);
    QVariant lastFreedVariant() const;
    const QList<CleanupFailure> &cleanupFailures() const { return m_cleanupFailures; }
    void setCleanupFailures(const QList<CleanupFailure> &failures);
    const std::optional<RemoveResult> &lastCleanupResult() const { return m_lastCleanupResult; }
    void setLastCleanupResult(const std::optional<RemoveResult> &result);
    // Plans already run; a plan runs at most once.
    QSet<QUuid> &consumedPlans() { return m_consumedPlans; }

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
    // mode): one engine run per batch, items this process cannot change set
    // aside and retried at the end (as administrator only when allowed), the
    // clean record "Clean system junk", the page state, then the report. With
    // `rescan`, the page scans again when nothing failed.
    QFuture<void> runCleanup(std::optional<JunkDeletionPlan> plan, bool rescan, bool retryAsAdministrator);
    // Receives the result of every clean-up run (the application state's
    // clean-up message).
    void setCleanupReporter(std::function<void(const RemoveResult &)> reporter) { m_cleanupReporter = std::move(reporter); }
    void reportProgress(int done, int total, const QString &label, const QUuid &generation);

    // Selection.
    Q_INVOKABLE void setCategorySelected(int index, bool on);
    void setItemSelected(int category, int item, bool on);
    Q_INVOKABLE void selectSuggested();
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE bool hasUnselectedSuggestions() const;
    Q_INVOKABLE bool planNeedsReview() const;
    qint64 totalFoundBytes() const;

    // Large application-data folders found after a scan.
    static constexpr qint64 hogThreshold = 524288000; // 500 MiB
    static bool isHog(qint64 bytes) { return bytes >= hogThreshold; }
    static QList<SpaceHog> measureHogs(const QList<FileItem> &junkItems);

signals:
    void categoriesChanged();
    void scanningChanged();
    void cleaningChanged();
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

private:
    struct CleanupRun;
    void runNextBatch(const std::shared_ptr<CleanupRun> &run);
    void runAdministratorPass(const std::shared_ptr<CleanupRun> &run);
    void finishCleanup(const std::shared_ptr<CleanupRun> &run);
    void startHogScan();

    QList<JunkCategory> m_categories;
    bool m_scanning = false;
    bool m_cleaning = false;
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
    std::function<void(const RemoveResult &)> m_cleanupReporter;
};

qint64 totalBytes(const JunkCategory &category);
