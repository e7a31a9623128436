#pragma once

#include "cleaning/CleanupFailure.h"
#include "cleaning/JunkDeletionPlan.h"
#include "foundation/JunkCategory.h"
#include "foundation/RemoveResult.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// The junk page's scan-and-clean state. It holds the fields the application
// state and the clean-up run share; the scanner adds the scan itself.
class JunkModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool cleaning READ cleaning NOTIFY cleaningChanged)
    Q_PROPERTY(bool scannedOnce READ scannedOnce NOTIFY scannedOnceChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY progressLabelChanged)
    Q_PROPERTY(QString lastRecordID READ lastRecordIDText NOTIFY lastRecordIDChanged)
    Q_PROPERTY(qint64 lastTrashed READ lastTrashed NOTIFY lastTrashedChanged)
    Q_PROPERTY(QVariant lastFreed READ lastFreedVariant NOTIFY lastFreedChanged)
public:
    explicit JunkModel(QObject *parent = nullptr);

    bool scanning() const { return m_scanning; }
    void setScanning(bool value);
    bool cleaning() const { return m_cleaning; }
    void setCleaning(bool value);
    bool scannedOnce() const { return m_scannedOnce; }
    void setScannedOnce(bool value);
    double progress() const { return m_progress; }
    void setProgress(double value);
    QString progressLabel() const { return m_progressLabel; }
    void setProgressLabel(const QString &value);

    std::optional<QUuid> lastRecordID() const { return m_lastRecordID; }
    void setLastRecordID(const std::optional<QUuid> &value);
    QString lastRecordIDText() const;
    qint64 lastTrashed() const { return m_lastTrashed; }
    void setLastTrashed(qint64 value);
    std::optional<qint64> lastFreed() const { return m_lastFreed; }
    void setLastFreed(const std::optional<qint64> &value);
    QVariant lastFreedVariant() const;

    // Plans already run; a plan runs at most once.
    QSet<QUuid> &consumedPlans() { return m_consumedPlans; }

    const QList<JunkCategory> &categories() const { return m_categories; }
    void setCategories(const QList<JunkCategory> &categories);
    // Selects or deselects every item of the category at `index`.
    void setCategorySelected(int index, bool selected);
    const QList<CleanupFailure> &cleanupFailures() const { return m_cleanupFailures; }
    void setCleanupFailures(const QList<CleanupFailure> &failures);
    const std::optional<RemoveResult> &lastCleanupResult() const { return m_lastCleanupResult; }

    // The page scan: returns at once while a scan or a clean-up runs;
    // otherwise starts a new scan generation and, unless cancelled or
    // superseded, replaces the categories with the result.
    QFuture<void> startScan();
    // Cancels a running scan; its results are dropped.
    void cancelScan();
    // A silent scan of all categories that leaves the page's progress alone.
    QFuture<QList<JunkCategory>> scanCategories();
    // Where scans get their categories (the scanner installs its pipeline;
    // runs on a worker thread).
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

signals:
    void scanningChanged();
    void cleaningChanged();
    void scannedOnceChanged();
    void progressChanged();
    void progressLabelChanged();
    void lastRecordIDChanged();
    void lastTrashedChanged();
    void lastFreedChanged();
    void categoriesChanged();
    void cleanupFailuresChanged();

private:
    struct CleanupRun;
    void runNextBatch(const std::shared_ptr<CleanupRun> &run);
    void runAdministratorPass(const std::shared_ptr<CleanupRun> &run);
    void finishCleanup(const std::shared_ptr<CleanupRun> &run);

    bool m_scanning = false;
    bool m_cleaning = false;
    bool m_scannedOnce = false;
    double m_progress = 0;
    QString m_progressLabel;
    std::optional<QUuid> m_lastRecordID;
    qint64 m_lastTrashed = 0;
    std::optional<qint64> m_lastFreed;
    QSet<QUuid> m_consumedPlans;
    QList<JunkCategory> m_categories;
    QList<CleanupFailure> m_cleanupFailures;
    std::optional<RemoveResult> m_lastCleanupResult;
    int m_scanGeneration = 0;
    CategoryScan m_categoryScan;
    std::function<void(const RemoveResult &)> m_cleanupReporter;
};
