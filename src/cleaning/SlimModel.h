#pragma once

#include "cleaning/SafeSlimmer.h"
#include "cleaning/SlimBackups.h"
#include "foundation/AppInfo.h"
#include "foundation/Feedback.h"
#include "foundation/RemoveResult.h"
#include "foundation/Toast.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

// The caches-by-application page's state, confined to the GUI thread: the
// analysis of the installed applications (one at a time, off the GUI
// thread), the folders found per application, which cards are open, and the
// clean-up of one application or of all listed ones, each after its running
// copies were asked to quit. Also the old slimming backups that an earlier
// version left in "Application Support/Dravelin/Backups".
class SlimModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by CleaningPages")
    Q_PROPERTY(bool analyzing READ analyzing NOTIFY analyzingChanged)
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    Q_PROPERTY(bool analyzedOnce READ analyzedOnce NOTIFY analyzedOnceChanged)
    Q_PROPERTY(QString working READ workingText NOTIFY workingChanged)
    Q_PROPERTY(bool batchRunning READ batchRunning NOTIFY batchRunningChanged)
    Q_PROPERTY(QVariantList backups READ backupsVariant NOTIFY backupsChanged)
    // The page's derived views: the cards of the listed applications, largest
    // first, and the action bar's line.
    Q_PROPERTY(QVariantList cards READ cardsVariant NOTIFY viewChanged)
    Q_PROPERTY(double selectedBytes READ selectedBytesVariant NOTIFY viewChanged)
    Q_PROPERTY(QString actionInfo READ actionInfo NOTIFY viewChanged)

public:
    static constexpr int quitChecks = 40;

    explicit SlimModel(QObject *parent = nullptr);

    // Published state.
    const QHash<QString, SafeSlimmer::Result> &results() const { return m_results; }
    bool analyzing() const { return m_analyzing; }
    int progress() const { return m_progress; }
    int total() const { return m_total; }
    const QSet<QString> &expanded() const { return m_expanded; }
    const std::optional<QString> &working() const { return m_working; }
    QString workingText() const { return m_working.value_or(QString()); }
    bool batchRunning() const { return m_batchRunning; }
    bool analyzedOnce() const { return m_analyzedOnce; }
    const QStringList &backups() const { return m_backups; }
    qint64 selectedBytes() const;

    // The listed applications: those with results, largest total first.
    QList<AppInfo> listedApps() const;

    // Starts the analysis of `apps` and returns at once; ignored while one
    // runs. Applications whose identifier begins with "com.apple." are
    // skipped and not counted.
    void analyze(const QList<AppInfo> &apps);
    // The page's buttons: asks for the installed applications
    // (analysisRequested), which the application hands to `analyze`.
    Q_INVOKABLE void requestAnalysis();
    // Finished once the running analysis (if any) is done.
    QFuture<void> lastAnalysis() const { return m_lastAnalysis; }

    // Quits the application's running copies, then removes its selected
    // folders through the deletion engine and reports the result.
    QFuture<void> thin(const AppInfo &app);
    // `thin` for each given application that still has results, in order.
    QFuture<void> cleanSelected(const QList<AppInfo> &apps);
    Q_INVOKABLE void startThin(const QString &appUrl);
    Q_INVOKABLE void startCleanListed();

    // Written by the page.
    Q_INVOKABLE void toggleExpanded(const QString &appUrl);
    Q_INVOKABLE void setItemSelected(const QString &appUrl, const QString &itemId, bool selected);

    // The batch confirmation's message: the undo sentence only when removed
    // items go to the Trash.
    Q_INVOKABLE QString confirmMessage() const;

    // Old slimming backups: listed at creation, after each change and each
    // time their section is shown; each restored or moved to the Trash only
    // while it is the folder listed.
    static QList<SlimBackups::Backup> loadBackups();
    Q_INVOKABLE void refreshBackups() { setBackups(loadBackups()); }
    QFuture<void> restoreBackup(const QString &backup);
    QFuture<void> deleteBackup(const QString &backup);
    Q_INVOKABLE void startRestoreBackup(const QString &backup) { restoreBackup(backup); }
    Q_INVOKABLE void startDeleteBackup(const QString &backup) { deleteBackup(backup); }

    // The texts of the page's card and toasts.
    static QString slimTitle(const QString &name);
    static QString slimmedWording(const QString &name);

    // Tests may replace the discovery (it still runs on a worker thread).
    using Analyzer = std::function<SafeSlimmer::Result(const AppInfo &, const QList<AppInfo> &)>;
    void setAnalyzer(Analyzer analyzer) { m_analyzer = std::move(analyzer); }

    QVariantList cardsVariant() const;
    QVariantList backupsVariant() const;
    double selectedBytesVariant() const { return double(selectedBytes()); }
    QString actionInfo() const;

signals:
    void analyzingChanged();
    void progressChanged();
    void totalChanged();
    void resultsChanged();
    void expandedChanged();
    void workingChanged();
    void batchRunningChanged();
    void analyzedOnceChanged();
    void backupsChanged();
    // Anything the page derives changed (results, cards opened, running
    // copies, language).
    void viewChanged();
    // The page wants an analysis of the installed applications.
    void analysisRequested();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);

private:
    void analyzeNext(QList<AppInfo> queue, QList<AppInfo> all, quint64 generation);
    void setAnalyzing(bool on);
    void setProgress(int value);
    void setTotal(int value);
    void setWorking(const std::optional<QString> &url);
    void setBatchRunning(bool on);
    void setAnalyzedOnce(bool on);
    void setBackups(const QList<SlimBackups::Backup> &backups);
    void setResults(const QHash<QString, SafeSlimmer::Result> &results);

    QHash<QString, SafeSlimmer::Result> m_results;
    QHash<QString, AppInfo> m_apps; // the analysed applications by `url`
    bool m_analyzing = false;
    int m_progress = 0;
    int m_total = 0;
    QSet<QString> m_expanded;
    std::optional<QString> m_working;
    bool m_batchRunning = false;
    bool m_analyzedOnce = false;
    QStringList m_backups;
    QHash<QString, FileSnapshot> m_backupIdentities; // by path, as listed
    quint64 m_generation = 0;
    QFuture<void> m_lastAnalysis;
    std::shared_ptr<QPromise<void>> m_analysisDone;
    Analyzer m_analyzer;
};
