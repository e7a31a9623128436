#pragma once

#include "foundation/Feedback.h"
#include "foundation/OwnRemovals.h"
#include "foundation/RemovalCount.h"
#include "foundation/RemoveResult.h"
#include "foundation/ScanCoverage.h"
#include "foundation/Task.h"
#include "storage/BigFile.h"
#include "storage/BigFileCandidate.h"
#include "storage/BigFileKind.h"
#include "storage/BigFileList.h"
#include "storage/BigFileSelection.h"
#include "storage/DuplicateGroup.h"
#include "storage/DuplicateRowList.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <functional>
#include <optional>

// The state of the large and duplicate files page: the folders to check and
// the size threshold (kept in the user defaults), the scan that finds large
// files and identical copies off the GUI thread, the categories, the
// selection, and the removal that hands every file to the deletion engine
// with a check that it is unchanged and, for a copy, that an identical copy
// stays. Lives on the GUI thread.
class BigFilesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by StoragePages")
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool scannedOnce READ scannedOnce NOTIFY scanningChanged)
    Q_PROPERTY(bool removing READ removing NOTIFY removingChanged)
    // While removing: how far it got, e.g. "Moving to the Trash… 12 of 240".
    Q_PROPERTY(QString removalProgress READ removalProgress NOTIFY removingChanged)
    Q_PROPERTY(bool permanent READ permanent NOTIFY permanentChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged)
    Q_PROPERTY(bool partial READ partial NOTIFY resultsChanged)
    Q_PROPERTY(QString coverageSummary READ coverageSummary NOTIFY resultsChanged)
    Q_PROPERTY(QString coverageDetail READ coverageDetail NOTIFY resultsChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(bool sortByAge READ sortByAge WRITE setSortByAge NOTIFY sortByAgeChanged)
    Q_PROPERTY(QStringList roots READ roots NOTIFY rootsChanged)
    Q_PROPERTY(int minSizeMB READ minSizeMB WRITE setMinSizeMB NOTIFY minSizeMBChanged)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList locationFolders READ locationFolders NOTIFY rootsChanged)
    Q_PROPERTY(QString checkedFolders READ checkedFolders NOTIFY rootsChanged)
    Q_PROPERTY(BigFileList *shownFiles READ shownFiles CONSTANT)
    Q_PROPERTY(DuplicateRowList *duplicateRows READ duplicateRows CONSTANT)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY resultsChanged)
    Q_PROPERTY(bool anyCopySelected READ anyCopySelected NOTIFY selectionChanged)
    Q_PROPERTY(bool allShownSelected READ allShownSelected NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(int hiddenSelectedCount READ hiddenSelectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedBytesText READ selectedBytesText NOTIFY selectionChanged)
public:
    explicit BigFilesModel(QObject *parent = nullptr);
    ~BigFilesModel() override;

    // Defaults keys.

    bool scanning() const { return m_scanning; }
    bool scannedOnce() const { return m_scannedOnce; }
    bool removing() const { return m_removing; }
    QString removalProgress() const { return m_removal.text(); }
    // The user's deletion mode is "permanent".
    bool permanent() const;
    // The status line in the language of the moment.
    QString status() const { return m_status ? m_status() : QString(); }
    const ScanCoverage &coverage() const { return m_coverage; }
    bool hasResults() const { return !m_files.isEmpty() || !m_groups.isEmpty(); }
    bool partial() const { return !m_coverage.unchecked.isEmpty() || m_coverage.cancelled; }
    QString coverageSummary() const;
    QString coverageDetail() const { return m_coverage.unchecked.join(u'\n'); }

    const QList<BigFile> &files() const { return m_files; }
    const QList<DuplicateGroup> &groups() const { return m_groups; }
    void setFiles(const QList<BigFile> &files);
    void setGroups(const QList<DuplicateGroup> &groups);
    // Whether each group lies in a software project (worked out by the scan).
    bool isProjectGroup(int group) const { return m_projectGroups.value(group, false); }

    QString category() const { return BigFileKind::rawValue(m_category); }
    BigFileKind::Kind categoryKind() const { return m_category; }
    Q_INVOKABLE void setCategory(const QString &raw);
    bool sortByAge() const { return m_sortByAge; }
    void setSortByAge(bool on);

    QStringList roots() const { return m_roots; }
    int minSizeMB() const { return m_minSizeMB; }
    void setMinSizeMB(int megabytes);
    // The threshold in bytes; none when it leaves the 64-bit range.
    static std::optional<qint64> minBytes(qint64 megabytes);

    // Starts a new scan, cancelling the running one; a cancelled scan
    // publishes nothing.
    Q_INVOKABLE void startScan();
    void scan() { startScan(); }
    // The page was shown: a scan starts soon after when none ran yet.
    Q_INVOKABLE void pageShown();

    // Categories: the files a category shows, in display order; its count and bytes.
    QList<int> visibleFiles(BigFileKind::Kind kind) const; // indexes into files()
    int itemCount(BigFileKind::Kind kind) const;
    qint64 itemBytes(BigFileKind::Kind kind) const;
    QVariantList categories() const;

    BigFileList *shownFiles() const { return m_shownFiles; }
    DuplicateRowList *duplicateRows() const { return m_duplicateRows; }
    int groupCount() const { return int(m_groups.size()); }

    // Selection.
    void setSelected(const QSet<QUuid> &ids, bool selected);
    Q_INVOKABLE void setFileSelected(int index, bool selected); // an index into files()
    Q_INVOKABLE void toggleShownSelection();
    bool allShownSelected() const;
    Q_INVOKABLE void setCopySelected(int group, int copy, bool selected);
    Q_INVOKABLE void keepThisLocation(int group, int copy);
    Q_INVOKABLE void excludeFolder(int group, int copy);
    Q_INVOKABLE void selectExtraCopies(int group);
    Q_INVOKABLE void selectRecommendedCopies();
    Q_INVOKABLE void deselectAllCopies();
    bool anyCopySelected() const;
    std::optional<QString> keptURL(int group) const;

    // What the selection takes, as last worked out: a change of selection
    // works it out again on a worker and announces it with selectionChanged.
    QList<BigFileCandidate> selectedCandidates() const { return m_selection.candidates; }
    int selectedCount() const { return int(m_selection.candidates.size()); }
    // How many of those the list of the current category does not show: the
    // files of other categories, or the copies of the duplicate groups
    // outside the duplicates category.
    int hiddenSelectedCount() const;
    // True once the last change of selection has been worked out.
    bool selectionSettled() const { return m_selectionPublished == m_selectionGeneration; }
    qint64 selectedBytes() const { return m_selection.bytes; }
    QString selectedBytesText() const;

    // Drops removed files from the list and from the groups; groups left
    // with fewer than two copies go.
    void forget(const QSet<QString> &urls);
    // Packages deleted for good only in part keep their rows with the size
    // left in them.
    void shrink(const QList<RemoveResult::PathBytes> &left);
    // A removal run anywhere in the application: the files it removed, and
    // those inside folders it removed, leave the lists;
    // true when something left.
    bool forgetRemoved(const QStringList &removed);

    // The removal: every selected candidate through the deletion engine with
    // the per-file check, in the user's deletion mode; the result is reported
    // (feedback) and the removed files leave the lists. An undo of that
    // removal, from anywhere, starts the scan again.
    Q_INVOKABLE void deleteSelected();

    // The folder menu.
    QVariantList locationFolders() const;
    Q_INVOKABLE void toggleRoot(const QString &path, bool on);
    Q_INVOKABLE void addRoot(const QString &path);
    Q_INVOKABLE QString homeFolder() const;
    QString checkedFolders() const;

signals:
    void scanningChanged();
    void removingChanged();
    void permanentChanged();
    void statusChanged();
    void resultsChanged();
    void categoryChanged();
    void sortByAgeChanged();
    void rootsChanged();
    void minSizeMBChanged();
    void selectionChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);

private:
    struct ScanResult;
    // The status line as a function of the facts it reports.
    void setStatus(std::function<QString()> status);
    void publish(ScanResult result);
    void saveRoots();
    void saveMinSize();
    void refreshShown();
    void refreshSelection();
    QString canonicalOf(const QString &url) const;
    // The candidates of the selection as it is now, in the order a removal
    // hands them over (by path), worked out on a worker.
    QFuture<QList<BigFileCandidate>> candidatesNow() const;
    void removeCandidates(const QList<BigFileCandidate> &candidates);

    QList<BigFile> m_files;
    QList<DuplicateGroup> m_groups;
    QList<bool> m_projectGroups;
    QHash<QString, QString> m_canonical;  // url -> canonical path, from the scan
    std::optional<QDateTime> m_scannedAt; // when the scan of the lists began
    bool m_scanning = false;
    bool m_scannedOnce = false;
    // An undo of one of this page's removals (or of one elsewhere that took
    // items off its lists), from wherever it was asked
    // (the toast, the journal), puts files back that the lists shown had
    // dropped: the scan runs again so they are listed as they are now.
    OwnRemovals m_records{this, [this] {
                              if (m_scannedOnce)
                                  startScan();
                          }};
    bool m_removing = false;
    RemovalCount m_removal{this, [this] { emit removingChanged(); }};
    std::function<QString()> m_status;
    ScanCoverage m_coverage;
    BigFileKind::Kind m_category = BigFileKind::all;
    bool m_sortByAge = false;
    QStringList m_roots;
    int m_minSizeMB = 100;
    std::optional<Task::Token> m_task;
    quint64 m_generation = 0;
    BigFileSelection m_selection;
    quint64 m_selectionGeneration = 0;
    quint64 m_selectionPublished = 0;
    BigFileList *m_shownFiles = nullptr;
    DuplicateRowList *m_duplicateRows = nullptr;
};
