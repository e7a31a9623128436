#pragma once

#include "foundation/AppInfo.h"
#include "foundation/DeleteMode.h"
#include "foundation/Feedback.h"
#include "foundation/FileItem.h"
#include "foundation/FileSnapshot.h"
#include "foundation/ItemKind.h"
#include "foundation/OwnRemovals.h"
#include "foundation/RemoveResult.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include "apps/UninstallReview.h"
#include "apps/UninstallerItems.h"

// The state behind the uninstaller page: the installed applications with
// their sizes, search and sort; the review of one application's files (found
// by the leftover finder); the confirmation request, the removal through the
// deletion engine and its result. "Uninstall" removes the application with
// its files, "reset" keeps the application and removes its data. Several
// applications picked together are reviewed one after another. Lives on the
// main thread; file-system work runs on workers and lands only while it still
// belongs to the current review (`generation`).
class UninstallerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by AppsPages")
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // The phase by its case name, for the page's faces.
    Q_PROPERTY(QString face READ faceName NOTIFY phaseChanged)
    Q_PROPERTY(bool reset READ isReset WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool appMissing READ appMissing NOTIFY targetChanged)
    Q_PROPERTY(QVariantMap target READ targetMap NOTIFY targetChanged)
    Q_PROPERTY(QString targetName READ targetName NOTIFY targetChanged)
    Q_PROPERTY(bool loadingApps READ loadingApps NOTIFY loadingAppsChanged)
    Q_PROPERTY(int appCount READ appCount NOTIFY appsChanged)
    Q_PROPERTY(QVariantList visibleApps READ visibleAppsList NOTIFY visibleAppsChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(int sort READ sortIndex WRITE setSortIndex NOTIFY sortChanged)
    Q_PROPERTY(int unopenedCount READ unopenedCount NOTIFY visibleAppsChanged)
    Q_PROPERTY(UninstallerItems *items READ itemList CONSTANT)
    Q_PROPERTY(QVariantList groups READ groupsList NOTIFY itemsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY itemsChanged)
    Q_PROPERTY(double selectedSize READ selectedSizeReal NOTIFY itemsChanged)
    Q_PROPERTY(double totalSize READ totalSizeReal NOTIFY itemsChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    Q_PROPERTY(QVariant selectAll READ selectAllState NOTIFY itemsChanged)
    Q_PROPERTY(bool targetRunning READ targetRunning NOTIFY targetRunningChanged)
    Q_PROPERTY(QVariantMap pendingReview READ pendingReviewMap NOTIFY pendingReviewChanged)
    Q_PROPERTY(bool hasPendingReview READ hasPendingReview NOTIFY pendingReviewChanged)
    Q_PROPERTY(QVariantMap lastResult READ lastResultMap NOTIFY lastResultChanged)
    Q_PROPERTY(bool released READ released NOTIFY lastResultChanged)
    Q_PROPERTY(int queueLength READ queueLength NOTIFY queueChanged)
    Q_PROPERTY(QString nextQueuedName READ nextQueuedName NOTIFY queueChanged)
public:
    enum class Phase { idle, scanning, review, removing, done };
    Q_ENUM(Phase)
    using Mode = UninstallMode;
    enum class Sort { name, size, lastUsed };
    Q_ENUM(Sort)

    // One confirmation request; only the request equal to `pendingReview`
    // (same id) is carried out.
    using Review = UninstallReview;

    explicit UninstallerModel(UninstallAppControl control, QObject *parent = nullptr);

    static QString sortTitle(Sort sort);
    // Seconds without use after which an application counts as unopened.
    static constexpr qint64 unopenedSeconds = 15552000;

    Phase phase() const { return m_phase; }
    // For tests and the window's rules: where the page is.
    void setPhase(Phase value);
    QString faceName() const;
    Mode mode() const { return m_mode; }
    bool isReset() const { return m_mode == Mode::reset; }
    const std::optional<QString> &error() const { return m_error; }
    void setError(const std::optional<QString> &value);
    QString errorText() const { return m_error.value_or(QString()); }
    const std::optional<AppInfo> &target() const { return m_target; }
    QVariantMap targetMap() const;
    QString targetName() const { return m_target ? m_target->name : QString(); }
    bool appMissing() const { return m_appMissing; }
    int generation() const { return m_generation; }
    const QList<AppInfo> &apps() const { return m_apps; }
    int appCount() const { return int(m_apps.size()); }
    bool loadingApps() const { return m_loadingApps; }
    bool sizesMeasured() const { return m_sizesMeasured; }
    const QList<FileItem> &items() const { return m_items; }
    UninstallerItems *itemList() const { return m_itemList; }
    const std::optional<QString> &itemsOwner() const { return m_itemsOwner; }
    const std::optional<RemoveResult> &lastResult() const { return m_lastResult; }
    DeleteMode lastDeleteMode() const { return m_lastDeleteMode; }
    const std::optional<Review> &pendingReview() const { return m_pendingReview; }
    const QStringList &queue() const { return m_queue; }
    int queueLength() const { return int(m_queue.size()); }
    bool targetRunning() const { return m_targetRunning; }
    bool released() const { return m_released; }

    QString search() const { return m_search; }
    void setSearch(const QString &text);
    Sort sort() const { return m_sort; }
    void setSort(Sort sort);
    int sortIndex() const { return int(m_sort); }
    void setSortIndex(int index);
    Q_INVOKABLE QStringList sortTitles() const;

    const UninstallAppControl &appControl() const { return m_appControl; }
    // Source of the application list (runs on a worker thread).
    void setScanApps(std::function<QList<AppInfo>()> scan) { m_scanApps = std::move(scan); }
    // Source of the installed identifiers handed to the leftover finder
    // (runs on a worker thread).
    void setInstalledIDs(std::function<QSet<QString>()> ids) { m_installedIDs = std::move(ids); }
    // Told the application path before an uninstall, so the application
    // watcher does not report that removal as one made outside.
    void setSuppressRemovalNotice(std::function<void(const QString &)> suppress) { m_suppress = std::move(suppress); }
    // This application's own bundle identifier; none when it cannot be read.
    void setOwnBundleIdentifier(std::function<std::optional<QString>()> read)
    {
        m_ownBundleIdentifier = std::move(read);
    }

    // Derived values.
    QList<AppInfo> visibleApps() const;
    QVariantList visibleAppsList() const;
    // Applications of the whole list not opened for half a year (no date
    // counts as never); the hint shows from two on, and only under Least Used.
    int unopenedCount() const;
    QList<FileItem> selectedItems() const;
    qint64 totalSize() const;
    QList<ItemKind> itemGroups() const;
    QString nextQueuedName() const;

    // Loads the list, then its sizes (6 measurements at a time). Does nothing
    // while loading, or when the sizes are known unless `force`.
    Q_INVOKABLE void loadApps(bool force = false);
    // The installed applications, fetched first when the list is empty,
    // without waiting for sizes. Concurrent requests share one listing.
    QFuture<QList<AppInfo>> loadedApps();

    // Starts reviewing one application (`appMissing`: only its leftovers).
    void beginReview(const AppInfo &app, bool appMissing, Mode mode);
    // Opens the application bundle at `path` for review, or explains in the
    // error line why it cannot be: not a readable bundle, a built-in
    // application, or this application itself. Nothing happens while removing.
    void openInUninstaller(const QString &path, Mode mode);
    Q_INVOKABLE void open(const QString &path, bool reset)
    {
        openInUninstaller(path, reset ? Mode::reset : Mode::uninstall);
    }
    // Switches between uninstall (false) and reset (true) during a review.
    Q_INVOKABLE void setMode(bool reset);

    // Selection of the review.
    Q_INVOKABLE void setItemSelected(int index, bool on);
    Q_INVOKABLE void setGroupSelected(int kind, bool on);
    Q_INVOKABLE void setAllSelected(bool on);
    bool groupSelected(ItemKind kind) const;
    // Whether kinds that a reset never touches are locked now.
    static bool lockedInReset(ItemKind kind);
    QVariant selectAllState() const;
    int selectedCount() const;
    qint64 selectedSize() const;
    double selectedSizeReal() const { return double(selectedSize()); }
    double totalSizeReal() const { return double(totalSize()); }
    int itemCount() const { return int(m_items.size()); }
    QVariantList groupsList() const;

    // Builds the confirmation request of the selection: snapshots and the
    // running check are taken on a worker; the request lands in
    // `pendingReview` unless the review changed meanwhile. An item that is no
    // longer the entry its scan found (device and inode) gets no snapshot, so
    // its removal is refused.
    QFuture<std::optional<Review>> prepareReview();
    Q_INVOKABLE void requestReview() { prepareReview(); }
    Q_INVOKABLE void cancelReview();
    QVariantMap pendingReviewMap() const;
    bool hasPendingReview() const { return m_pendingReview.has_value(); }
    // Carries out a confirmed request; `allowQuit` is the user's permission
    // to quit the running application. The request is taken by value: the
    // pending one it usually is gets cleared before the removal starts.
    QFuture<void> execute(Review review, bool allowQuit);
    Q_INVOKABLE void confirmReview(bool allowQuit);

    // Reviews the applications at `paths` one after another.
    Q_INVOKABLE void startQueue(const QStringList &paths);
    Q_INVOKABLE void advanceQueue();
    Q_INVOKABLE void backToList(bool keepQueue = false);

    QVariantMap lastResultMap() const;
    // The done face's actions: undo asks for the record back and returns to
    // the list (the list reloads once the files are back); reclaim empties
    // this run's Trash items for good.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void reclaim();
    // The record's purge ended; `released` when nothing of it is left to restore.
    void purgeFinished(const QUuid &recordID, bool released);
    Q_INVOKABLE void reveal(const QString &path);

signals:
    void phaseChanged();
    void modeChanged();
    void errorChanged();
    void targetChanged();
    void appsChanged();
    void visibleAppsChanged();
    void loadingAppsChanged();
    void searchChanged();
    void sortChanged();
    void itemsChanged();
    void pendingReviewChanged();
    void lastResultChanged();
    void queueChanged();
    void targetRunningChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);
    // A confirmation request is ready for the sheet.
    void reviewReady();

private:
    friend class UninstallerModelTestAccess;
    void setLoadingApps(bool on);
    void setApps(const QList<AppInfo> &apps);
    void setItems(const QList<FileItem> &items);
    void setModeValue(Mode value);
    void setPendingReview(const std::optional<Review> &review);
    void setQueue(const QStringList &queue);
    void setLastResult(const std::optional<RemoveResult> &result);
    void applyModeDefaults();
    void scanTarget(const AppInfo &app, int generation, bool appMissing);
    void refreshTargetRunning();
    QFuture<QList<AppInfo>> fetchApps();
    QFuture<void> runRemoval(const Review &review);
    void cancelScan();

    UninstallAppControl m_appControl;
    Phase m_phase = Phase::idle;
    Mode m_mode = Mode::uninstall;
    QList<AppInfo> m_apps;
    bool m_loadingApps = false;
    std::optional<AppInfo> m_target;
    bool m_appMissing = false;
    QList<FileItem> m_items;
    UninstallerItems *m_itemList = nullptr;
    std::optional<RemoveResult> m_lastResult;
    QString m_search;
    Sort m_sort = Sort::name;
    std::optional<QString> m_error;
    QStringList m_queue;
    int m_generation = 0;
    std::optional<QFuture<QList<FileItem>>> m_scanTask;
    std::optional<QString> m_itemsOwner;
    std::optional<QFuture<QList<AppInfo>>> m_listTask;
    bool m_sizesMeasured = false;
    int m_measuringSizes = 0; // measurements under way
    std::function<QList<AppInfo>()> m_scanApps;
    std::optional<Review> m_pendingReview;
    DeleteMode m_lastDeleteMode = DeleteMode::trash;
    bool m_targetRunning = false;
    bool m_released = false;
    // An application removed here and put back by an undo from anywhere (the
    // done face, the journal, a message) is listed again.
    OwnRemovals m_removals{this, [this] { loadApps(true); }};
    std::function<QSet<QString>()> m_installedIDs;
    std::function<void(const QString &)> m_suppress;
    std::function<std::optional<QString>()> m_ownBundleIdentifier;
};
