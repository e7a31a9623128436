#pragma once

#include "app/DiskStatus.h"
#include "app/MemoryStatus.h"
#include "app/Page.h"
#include "foundation/CoalescedSampler.h"
#include "foundation/RemoveResult.h"
#include "foundation/Toast.h"
#include "apps/ExtensionsModel.h"
#include "apps/LoginItemsModel.h"
#include "apps/PackagesModel.h"
#include "apps/SystemPluginsModel.h"
#include "apps/Uninstaller.h"
#include "apps/UpdatesModel.h"
#include "care/MaintenanceModel.h"
#include "cleaning/ChatModel.h"
#include "cleaning/JunkModel.h"
#include "cleaning/PrivacyModel.h"
#include "cleaning/SlimModel.h"
#include "overview/CheckupModel.h"
#include "overview/CleanHistory.h"
#include "photos/SimilarModel.h"
#include "security/SecurityModel.h"
#include "storage/BigFilesModel.h"
#include "storage/DiskMapModel.h"

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QFuture>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>


// The one application state: the selected page and the child page remembered
// per section, window-level sheet flags, the page models that survive page
// changes, the status figures, the toast and clean-up feedback channels and
// the language setting. It lives on the main thread for the whole process.
class AppState : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString page READ pageID WRITE setPageID NOTIFY pageChanged)
    Q_PROPERTY(QVariantMap tabs READ tabsVariant NOTIFY tabsChanged)
    Q_PROPERTY(QString visibleAppsPage READ visibleAppsPageID NOTIFY tabsChanged)
    Q_PROPERTY(bool isMonitorPageVisible READ isMonitorPageVisible NOTIFY visiblePageChanged)
    Q_PROPERTY(QVariant crash READ crash WRITE setCrash NOTIFY crashChanged)
    Q_PROPERTY(bool showPermissions READ showPermissions WRITE setShowPermissions NOTIFY showPermissionsChanged)
    Q_PROPERTY(bool paletteOpen READ paletteOpen WRITE setPaletteOpen NOTIFY paletteOpenChanged)
    Q_PROPERTY(bool showRelease READ showRelease WRITE setShowRelease NOTIFY showReleaseChanged)

    Q_PROPERTY(Uninstaller *uninstaller READ uninstaller CONSTANT)
    Q_PROPERTY(JunkModel *junk READ junk CONSTANT)
    Q_PROPERTY(BigFilesModel *bigFiles READ bigFiles CONSTANT)
    Q_PROPERTY(LoginItemsModel *loginItems READ loginItems CONSTANT)
    Q_PROPERTY(DiskMapModel *diskMap READ diskMap CONSTANT)
    Q_PROPERTY(ChatModel *chat READ chat CONSTANT)
    Q_PROPERTY(SimilarModel *similar READ similar CONSTANT)
    Q_PROPERTY(SlimModel *slimmer READ slimmer CONSTANT)
    Q_PROPERTY(UpdatesModel *updates READ updates CONSTANT)
    Q_PROPERTY(ExtensionsModel *extensions READ extensions CONSTANT)
    Q_PROPERTY(SystemPluginsModel *plugins READ plugins CONSTANT)
    Q_PROPERTY(PackagesModel *packages READ packages CONSTANT)
    Q_PROPERTY(MaintenanceModel *maintenance READ maintenance CONSTANT)
    Q_PROPERTY(PrivacyModel *privacy READ privacy CONSTANT)
    Q_PROPERTY(SecurityModel *security READ security CONSTANT)
    Q_PROPERTY(CheckupModel *checkup READ checkup CONSTANT)

    Q_PROPERTY(qint64 diskTotal READ diskTotal NOTIFY diskChanged)
    Q_PROPERTY(qint64 diskFree READ diskFree NOTIFY diskChanged)
    Q_PROPERTY(qint64 memoryTotal READ memoryTotal NOTIFY memoryChanged)
    Q_PROPERTY(qint64 memoryUsed READ memoryUsed NOTIFY memoryChanged)
    Q_PROPERTY(bool hasFDA READ hasFDA NOTIFY hasFDAChanged)

    Q_PROPERTY(QVariant toast READ toastVariant NOTIFY toastChanged)
    Q_PROPERTY(QVariant cleanupFeedback READ cleanupFeedbackVariant NOTIFY cleanupFeedbackChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool quickCleaning READ quickCleaning NOTIFY quickCleaningChanged)

public:
    using Toast = ::Toast;

    // Tests build their own; the program uses shared().
    explicit AppState(QObject *parent = nullptr);
    ~AppState() override;

    // The process-wide instance, created on first use.
    static AppState &shared();
    static AppState *create(QQmlEngine *, QJSEngine *);

    // Navigation
    Page page() const { return m_page; }
    void setPage(Page page);
    const QHash<Page, Page> &tabs() const { return m_tabs; }
    void setTabs(const QHash<Page, Page> &tabs);
    // Opens a page: a child page through its section, `system` on the toolbox
    // overview, any other page as it is.
    void navigate(Page page);
    // The page the user sees: the remembered child of the selected section,
    // else the selected page.
    Page visiblePage() const;
    Page visibleAppsPage() const;
    bool isMonitorPageVisible() const;

    QString pageID() const { return m_page.rawValue(); }
    void setPageID(const QString &id);
    QVariantMap tabsVariant() const;
    QString visibleAppsPageID() const { return visibleAppsPage().rawValue(); }
    Q_INVOKABLE void navigate(const QString &pageID);
    // The sub-tabs remember a section's child; an empty child forgets it.
    Q_INVOKABLE void setTab(const QString &sectionID, const QString &childID);

    // Sheets, overlays and the crash report of this launch
    QVariant crash() const { return m_crash; }
    void setCrash(const QVariant &report);
    bool showPermissions() const { return m_showPermissions; }
    void setShowPermissions(bool value);
    bool paletteOpen() const { return m_paletteOpen; }
    void setPaletteOpen(bool value);
    bool showRelease() const { return m_showRelease; }
    void setShowRelease(bool value);

    // Page models, created once and never replaced
    Uninstaller *uninstaller() const { return m_uninstaller; }
    JunkModel *junk() const { return m_junk; }
    BigFilesModel *bigFiles() const { return m_bigFiles; }
    LoginItemsModel *loginItems() const { return m_loginItems; }
    DiskMapModel *diskMap() const { return m_diskMap; }
    ChatModel *chat() const { return m_chat; }
    SimilarModel *similar() const { return m_similar; }
    SlimModel *slimmer() const { return m_slimmer; }
    UpdatesModel *updates() const { return m_updates; }
    ExtensionsModel *extensions() const { return m_extensions; }
    SystemPluginsModel *plugins() const { return m_plugins; }
    PackagesModel *packages() const { return m_packages; }
    MaintenanceModel *maintenance() const { return m_maintenance; }
    PrivacyModel *privacy() const { return m_privacy; }
    SecurityModel *security() const { return m_security; }
    CheckupModel *checkup() const { return m_checkup; }

    // Status figures
    const DiskStatus &disk() const { return m_disk; }
    const MemoryStatus &memory() const { return m_memory; }
    qint64 diskTotal() const { return m_disk.total; }
    qint64 diskFree() const { return m_disk.free; }
    qint64 memoryTotal() const { return m_memory.total; }
    qint64 memoryUsed() const { return m_memory.used; }
    bool hasFDA() const { return m_hasFDA; }
    // Re-reads the start-up volume, memory and Full Disk Access on a worker;
    // the figures change a moment later. Requests made while a read is out
    // fold into one more read after it.
    Q_INVOKABLE void refreshStatus();
    // Whether a status read is out or waiting to go.
    bool statusRefreshPending() const { return m_statusSampler.busy(); }

    // Messages
    const std::optional<Toast> &toast() const { return m_toast; }
    void setToast(const std::optional<Toast> &toast);
    QVariant toastVariant() const;
    // Clears the toast when it is still the message with `id` (the root
    // window's dismissal timer).
    Q_INVOKABLE void dismissToast(const QString &id);
    const std::optional<Toast> &cleanupFeedback() const { return m_cleanupFeedback; }
    QVariant cleanupFeedbackVariant() const;
    // Shows a clean-up message: status refresh, feedback, toast, a notch peek
    // and a short series of status refreshes before the feedback clears.
    void presentCleanupFeedback(const Toast &message);
    // Whether the post-clean refresh is still running.
    bool cleanupRefreshPending() const;

    // Language and window
    QString language() const { return m_language; }
    void setLanguage(const QString &value);
    Q_INVOKABLE void showMainWindow();
    Q_INVOKABLE void openFullDiskAccessSettings();
    // Installed by the root window: opens the main window scene.
    void setOpenMainWindow(std::function<void()> opener) { m_openMainWindow = std::move(opener); }

    // Builds the message for a removal result (default title "Cleaned") and
    // presents it as clean-up feedback.
    Toast reportCleanup(const RemoveResult &result, const std::optional<QString> &title = std::nullopt);

    // Undo and purge of a clean record, each ending with a message.
    // Both answer when the files are back or gone and the message is shown.
    QFuture<void> undoClean(const QUuid &recordID);
    QFuture<void> purgeTrashedItems(const QUuid &recordID);
    Q_INVOKABLE void undoClean(const QString &recordID) { undoClean(QUuid::fromString(recordID)); }
    Q_INVOKABLE void purgeTrashedItems(const QString &recordID) { purgeTrashedItems(QUuid::fromString(recordID)); }

    // One-click clean of the safe cache categories, always to the Trash.
    QFuture<void> quickClean();
    Q_INVOKABLE void startQuickClean() { quickClean(); }

    // Dropped or opened application bundles: the first ".app" opens in the
    // uninstaller; a drop without one does nothing.
    void openDroppedApps(const QStringList &paths);
    Q_INVOKABLE void openDroppedApps(const QList<QUrl> &urls);
    // The leftovers notice of an application the watcher saw disappear.
    Q_INVOKABLE void showRemovedAppLeftovers(const QString &path);

    bool quickCleaning() const { return m_quickCleaning; }
    void setQuickCleaning(bool value);

signals:
    void pageChanged();
    void tabsChanged();
    void visiblePageChanged();
    // A page view handed to the usage telemetry.
    void pageViewReported(const QString &pageID);
    void crashChanged();
    void showPermissionsChanged();
    void paletteOpenChanged();
    void showReleaseChanged();
    void diskChanged();
    void memoryChanged();
    void hasFDAChanged();
    // A status read was published (after the change signals of its figures).
    void statusRefreshed();
    void toastChanged();
    void cleanupFeedbackChanged();
    void languageChanged();
    void quickCleaningChanged();

private:
    // One read of the status figures, taken on a worker.
    struct StatusFigures
    {
        DiskStatus disk;
        MemoryStatus memory;
        bool hasFDA = false;
    };
    static StatusFigures sampleStatus();
    void publishStatus(const StatusFigures &figures);

    void reportPageView(Page page);
    void setCleanupFeedback(const std::optional<Toast> &feedback);
    void cancelCleanupRefresh();
    void reportUndo(const QUuid &recordID, const CleanHistory::RestoreOutcome &outcome);
    void reportPurge(const QUuid &recordID, qint64 freed);
    void runCleanupRefreshStep();
    bool applicationIsActive() const;

    Page m_page = Page::dashboard;
    QHash<Page, Page> m_tabs;
    QVariant m_crash;
    bool m_showPermissions = false;
    bool m_paletteOpen = false;
    bool m_showRelease = false;

    Uninstaller *m_uninstaller = nullptr;
    JunkModel *m_junk = nullptr;
    BigFilesModel *m_bigFiles = nullptr;
    LoginItemsModel *m_loginItems = nullptr;
    DiskMapModel *m_diskMap = nullptr;
    ChatModel *m_chat = nullptr;
    SimilarModel *m_similar = nullptr;
    SlimModel *m_slimmer = nullptr;
    UpdatesModel *m_updates = nullptr;
    ExtensionsModel *m_extensions = nullptr;
    SystemPluginsModel *m_plugins = nullptr;
    PackagesModel *m_packages = nullptr;
    MaintenanceModel *m_maintenance = nullptr;
    PrivacyModel *m_privacy = nullptr;
    SecurityModel *m_security = nullptr;
    CheckupModel *m_checkup = nullptr;

    DiskStatus m_disk;
    MemoryStatus m_memory;
    bool m_hasFDA = false;
    CoalescedSampler<StatusFigures> m_statusSampler;

    std::optional<Toast> m_toast;
    std::optional<Toast> m_cleanupFeedback;
    // The post-clean refresh: a chain of single-shot steps for one message.
    QTimer m_cleanupRefresh;
    int m_cleanupRefreshStep = 0;
    QUuid m_cleanupRefreshFor;

    QString m_language;
    std::function<void()> m_openMainWindow;
    bool m_quickCleaning = false;
};

// QML's `AppState` is the one shared instance. Registered through this
// wrapper because QML on Qt 6.4 would otherwise build its own instance with
// the public constructor instead of asking `create`.
struct AppStateForeign
{
    Q_GADGET
    QML_FOREIGN(AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_SINGLETON
public:
    static AppState *create(QQmlEngine *engine, QJSEngine *js) { return AppState::create(engine, js); }
};
