#include "app/ShellWiring.h"

#include "app/AppAssistantPages.h"
#include "app/AppFreeUpHost.h"
#include "app/DiskAlert.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/PlannedProductServices.h"
#include "app/SystemStatus.h"
#include "app/WindowExposure.h"
#include "app/WindowState.h"
#include "apps/AppsPages.h"
#include "apps/ExtensionsModel.h"
#include "apps/LoginItemsModel.h"
#include "apps/PackagesModel.h"
#include "apps/SystemPluginsModel.h"
#include "apps/UninstallerModel.h"
#include "apps/UpdatesModel.h"
#include "care/MemoryTrim.h"
#include "cleaning/AutoClean.h"
#include "cleaning/ChatModel.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "cleaning/PrivacyModel.h"
#include "cleaning/SlimModel.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/Lang.h"
#include "foundation/PowerManager.h"
#include "mascot/PemmoDex.h"
#include "mascot/PemmoMemory.h"
#include "monitor/SystemMonitor.h"
#include "notch/NotchController.h"
#include "notch/NotchState.h"
#include "overview/AssistantModel.h"
#include "overview/CheckupModel.h"
#include "overview/DashboardModel.h"
#include "photos/PhotoSlimModel.h"
#include "photos/PhotosPages.h"
#include "photos/SimilarModel.h"
#include "security/AppWatcher.h"
#include "storage/DiskMapModel.h"
#include "storage/ExternalDrives.h"
#include "storage/FreeUpPlans.h"
#include "storage/ICloudOffloadModel.h"
#include "storage/StoragePages.h"
#include <QWindow>

#include <QPointer>
#include <QSet>

namespace ShellWiring {

void connectCleanup(JunkModel &junk, Messages &messages)
{
    QObject::connect(&junk, &JunkModel::cleanupReported, &messages, [&messages](const RemoveResult &result) {
        messages.reportCleanup(result);
        messages.setToast(std::nullopt);
    });
    QObject::connect(&junk, &JunkModel::restoreRequested, &messages,
                     [&messages](const QUuid &recordID) { messages.undoClean(recordID); });
    // Every undo, whether from the page's Restore or from the journal, reaches
    // the page: still undoable (something is left in the Trash), the page
    // keeps its result; what came back leaves the list either way.
    QObject::connect(&CleanHistory::shared(), &CleanHistory::trashedItemsRestored, &junk, &JunkModel::restoreFinished);
    QObject::connect(&CleanHistory::shared(), &CleanHistory::trashedItemsPurged, &junk, &JunkModel::recordPurged);
}

void connectCleanup(DiskMapModel &diskMap, Messages &messages)
{
    QObject::connect(
        &diskMap, &DiskMapModel::cleanupReported, &messages,
        [&messages](const RemoveResult &result, const QString &title) { messages.reportCleanup(result, title); });
}

void connectOverview(DashboardModel &dashboard, Navigation &navigation, SystemStatus &status, WindowState &window)
{
    const auto disk = [&dashboard, &status] { dashboard.setDisk(status.diskFree(), status.diskTotal()); };
    const auto memory = [&dashboard, &status] { dashboard.setMemory(status.memoryUsed(), status.memoryTotal()); };
    const auto access = [&dashboard, &status] { dashboard.setHasFDA(status.hasFDA()); };
    const auto crash = [&dashboard, &window] {
        const QVariantMap report = window.crash().toMap();
        if (report.isEmpty())
            return dashboard.setCrash(std::nullopt);
        OverviewFacts::Crash facts;
        facts.crashedLastTime = report.value(QStringLiteral("crashedLastTime")).toBool();
        facts.enteredSafeMode = report.value(QStringLiteral("enteredSafeMode")).toBool();
        const QVariant systemReport = report.value(QStringLiteral("systemReport"));
        if (systemReport.isValid() && !systemReport.isNull())
            facts.systemReport = systemReport.toString();
        dashboard.setCrash(facts);
    };
    QObject::connect(&status, &SystemStatus::diskChanged, &dashboard, disk);
    QObject::connect(&status, &SystemStatus::memoryChanged, &dashboard, memory);
    QObject::connect(&status, &SystemStatus::hasFDAChanged, &dashboard, access);
    QObject::connect(&window, &WindowState::crashChanged, &dashboard, crash);
    disk();
    memory();
    access();
    crash();
    QObject::connect(&dashboard, &DashboardModel::navigateRequested, &navigation,
                     [&navigation](const QString &page) { navigation.navigate(page); });
    QObject::connect(&dashboard, &DashboardModel::permissionsRequested, &window,
                     [&window] { window.setShowPermissions(true); });
    QObject::connect(&dashboard, &DashboardModel::releaseRequested, &window,
                     [&window] { window.setShowRelease(true); });
    QObject::connect(&dashboard, &DashboardModel::memoryRefreshRequested, &status, &SystemStatus::refresh);
}

void connectCleanup(BigFilesModel &bigFiles, Messages &messages)
{
    QObject::connect(&bigFiles, &BigFilesModel::cleanupReported, &messages, [&messages](const RemoveResult &result) {
        messages.reportCleanup(result, Lang::pick("已删除", "Removed"));
    });
}

void connectUninstaller(UninstallerModel &uninstaller, Messages &messages)
{
    uninstaller.setSuppressRemovalNotice([](const QString &path) { AppWatcher::shared().suppress.insert(path); });
    QObject::connect(&uninstaller, &UninstallerModel::cleanupReported, &messages,
                     [&messages](const RemoveResult &result) {
                         messages.reportCleanup(result);
                         messages.setToast(std::nullopt);
                     });
    QObject::connect(&uninstaller, &UninstallerModel::undoRequested, &messages,
                     [&uninstaller, &messages](const QUuid &recordID) {
                         QPointer<UninstallerModel> model(&uninstaller);
                         messages.undoClean(recordID).then(&messages, [model] {
                             if (model)
                                 model->loadApps(true);
                         });
                     });
    QObject::connect(&uninstaller, &UninstallerModel::purgeRequested, &messages,
                     [&uninstaller, &messages](const QUuid &recordID) {
                         QPointer<UninstallerModel> model(&uninstaller);
                         messages.purgeTrashedItems(recordID).then(&messages, [model, recordID] {
                             // Released once nothing of the record is left to restore.
                             const std::optional<CleanRecord> record = CleanHistory::find(recordID);
                             if (model)
                                 model->purgeFinished(recordID, !(record && record->isUndoable()));
                         });
                     });
}

void connectCleanup(ChatModel &chat, Messages &messages)
{
    QObject::connect(&chat, &ChatModel::cleanupReported, &messages,
                     [&messages](const RemoveResult &result) { messages.reportCleanup(result); });
}

void connectSlimmer(SlimModel &slimmer, UninstallerModel &uninstaller, Messages &messages)
{
    QObject::connect(&slimmer, &SlimModel::analysisRequested, &slimmer, [&slimmer, &uninstaller] {
        QPointer<SlimModel> model(&slimmer);
        uninstaller.loadedApps().then(&slimmer, [model](const QList<AppInfo> &apps) {
            if (model)
                model->analyze(apps);
        });
    });
    QObject::connect(
        &slimmer, &SlimModel::cleanupReported, &messages,
        [&messages](const RemoveResult &result, const QString &wording) { messages.reportCleanup(result, wording); });
    QObject::connect(&slimmer, &SlimModel::toastRequested, &messages,
                     [&messages](const Toast &toast) { messages.setToast(toast); });
}

void connectUpdates(UpdatesModel &updates, Messages &messages)
{
    QObject::connect(&updates, &UpdatesModel::toastRequested, &messages,
                     [&messages](const Toast &toast) { messages.setToast(toast); });
}

void connectLoginItems(LoginItemsModel &loginItems, Messages &messages)
{
    QObject::connect(&loginItems, &LoginItemsModel::toastRequested, &messages,
                     [&messages](const Toast &toast) { messages.setToast(toast); });
    QObject::connect(
        &loginItems, &LoginItemsModel::cleanupReported, &messages,
        [&messages](const RemoveResult &result, const QString &title) { messages.reportCleanup(result, title); });
}

void connectCleanup(ExtensionsModel &extensions, Messages &messages)
{
    QObject::connect(
        &extensions, &ExtensionsModel::cleanupReported, &messages,
        [&messages](const RemoveResult &result, const QString &title) { messages.reportCleanup(result, title); });
}

void connectCleanup(SystemPluginsModel &plugins, Messages &messages)
{
    QObject::connect(
        &plugins, &SystemPluginsModel::cleanupReported, &messages,
        [&messages](const RemoveResult &result) { messages.reportCleanup(result, Lang::pick("已删除", "Removed")); });
}

void connectSystemData(SystemDataModel &systemData, Navigation &navigation)
{
    QObject::connect(&systemData, &SystemDataModel::pageRequested, &navigation,
                     [&navigation](const QString &page) { navigation.navigate(page); });
}

void connectDiskAlert(SystemMonitor &monitor)
{
    QObject::connect(&monitor, &SystemMonitor::storageSampled, &monitor,
                     [](qint64 free, qint64 total) { DiskAlert::check(free, total); });
}

void connectMonitor(SystemMonitor &monitor, PowerManager &power, NotchState &notch)
{
    monitor.setPowerLevel(power.level());
    QObject::connect(&power, &PowerManager::levelChanged, &monitor,
                     [&monitor, &power] { monitor.setPowerLevel(power.level()); });
    QObject::connect(&monitor, &SystemMonitor::onBatteryHint, &power, &PowerManager::setOnBattery);
    QObject::connect(&monitor, &SystemMonitor::memoryReliefDue, &monitor, [](int thresholdSeconds) {
        const std::optional<QDateTime> last = MemoryTrim::lastRelief();
        if (!last || last->secsTo(Clock::shared().now()) > thresholdSeconds)
            MemoryTrim::relieve();
    });
    monitor.setNotchExpanded(notch.expanded());
    QObject::connect(&notch, &NotchState::expandedChanged, &monitor,
                     [&monitor, &notch] { monitor.setNotchExpanded(notch.expanded()); });
}

void connectMonitorWindow(SystemMonitor &monitor, Navigation &navigation, QWindow &window)
{
    const auto update = [&monitor, &navigation, &window] {
        monitor.setMainWindowShowsMonitor(window.isActive() && window.isExposed() && window.isVisible()
                                          && navigation.isMonitorPageVisible());
    };
    update();
    QObject::connect(&navigation, &Navigation::visiblePageChanged, &monitor, update);
    QObject::connect(&window, &QWindow::activeChanged, &monitor, update);
    QObject::connect(&window, &QWindow::visibleChanged, &monitor, update);
    QObject::connect(&window, &QWindow::windowStateChanged, &monitor, update);
    // Exposure (shown, covered, minimised) comes only as an event.
    QObject::connect(new WindowExposure(window), &WindowExposure::changed, &monitor, update);
}

void connectAutoClean(AutoClean &autoClean, SystemStatus &status)
{
    QObject::connect(&autoClean, &AutoClean::finished, &status, &SystemStatus::refresh);
}

void connectCleanup(PrivacyModel &privacy, Messages &messages)
{
    QObject::connect(&privacy, &PrivacyModel::cleanupReported, &messages, [&messages](const RemoveResult &result) {
        messages.reportCleanup(result, PrivacyModel::cleanedTitle());
    });
    QObject::connect(&privacy, &PrivacyModel::toastRequested, &messages,
                     [&messages](const Toast &toast) { messages.setToast(toast); });
}

void connectPackages(PackagesModel &packages, Messages &messages)
{
    QObject::connect(
        &packages, &PackagesModel::cleanupReported, &messages,
        [&messages](const RemoveResult &result, const QString &verb) { messages.reportCleanup(result, verb); });
    QObject::connect(&packages, &PackagesModel::toastRequested, &messages,
                     [&messages](const Toast &toast) { messages.setToast(toast); });
}

void connectDrives(ExternalDrives &drives, Messages &messages)
{
    QObject::connect(&drives, &ExternalDrives::toastRequested, &messages,
                     [&messages](const Toast &toast) { messages.setToast(toast); });
}

void connectFreeUp(FreeUpPlans &plans, ICloudOffloadModel &offload, Navigation &navigation, SystemStatus &status)
{
    plans.setHost(&AppFreeUpHost::shared());
    QObject::connect(&plans, &FreeUpPlans::journalRequested, &navigation,
                     [&navigation] { navigation.navigate(QStringLiteral("journal")); });
    QObject::connect(&offload, &ICloudOffloadModel::offloaded, &status, &SystemStatus::refresh);
}

void connectCleanup(SimilarModel &similar, Messages &messages)
{
    QObject::connect(&similar, &SimilarModel::cleanupReported, &messages,
                     [&messages](const RemoveResult &result) { messages.reportCleanup(result); });
}

void connectPhotoSlim(PhotoSlimModel &slim, Messages &messages, SystemStatus &status)
{
    QObject::connect(&slim, &PhotoSlimModel::cleanupReported, &messages,
                     [&messages](const RemoveResult &result) { messages.reportCleanup(result); });
    QObject::connect(&slim, &PhotoSlimModel::removalFinished, &status, &SystemStatus::refresh);
}

void connectCleanRecords(CleanRecords &records)
{
    static QSet<CleanRecords *> connected;
    if (!connected.contains(&records)) {
        connected.insert(&records);
        QObject::connect(
            &records, &CleanRecords::recordWritten, &records,
            [](const CleanRecord &record, const QStringList &removedPaths) {
                PemmoDex::recordTastes(removedPaths, record.title, record.date, [] { return CleanHistory::load(); });
            },
            Qt::DirectConnection);
        // Connected once for the program: the store is shared by every source.
        static const QMetaObject::Connection meals = QObject::connect(
            &CleanHistory::shared(), &CleanHistory::recordAppended, &CleanHistory::shared(),
            [](const CleanRecord &record) { PemmoMemory::recordMeal(record.bytes); }, Qt::DirectConnection);
        Q_UNUSED(meals);
    }
    CleanHistory::attachTo(records);
}

void connectCheckup(CheckupModel &checkup)
{
    static QSet<CheckupModel *> connected;
    if (connected.contains(&checkup))
        return;
    connected.insert(&checkup);
    QObject::connect(&checkup, &CheckupModel::checkupCompleted, &checkup, [] { PemmoMemory::recordCheckup(); });
}

void connectAssistant(AssistantModel &assistant, Navigation &navigation, WindowState &window, CheckupModel &checkup,
                      ExternalDrives &drives)
{
    assistant.setPages(&AppAssistantPages::shared());
    QObject::connect(&assistant, &AssistantModel::navigateRequested, &navigation,
                     [&navigation](const QString &page) { navigation.navigate(page); });
    QObject::connect(&assistant, &AssistantModel::checkupRequested, &checkup, [&navigation, &checkup] {
        navigation.navigate(QStringLiteral("dashboard"));
        checkup.run();
    });
    QObject::connect(&assistant, &AssistantModel::releaseRequested, &window,
                     [&window] { window.setShowRelease(true); });
    // The drive may have gone meanwhile: then the Space Map alone.
    QObject::connect(&assistant, &AssistantModel::ejectRequested, &drives, [&navigation, &drives](const QUrl &volume) {
        navigation.navigate(QStringLiteral("diskMap"));
        const QString mountPoint = volume.isLocalFile() ? volume.toLocalFile() : volume.toString();
        for (const ExternalDrive &drive : drives.drives()) {
            if (drive.url == mountPoint) {
                drives.startEject(drive);
                return;
            }
        }
    });
    QObject::connect(&assistant, &AssistantModel::feedbackRequested, &assistant, [] { FeedbackCenter::openSheet(); });
}

void connectShared()
{
    static const bool connected = [] {
        connectCleanup(*CleaningPages::shared().junk(), Messages::shared());
        connectCleanup(*StoragePages::shared().diskMap(), Messages::shared());
        connectOverview(DashboardModel::shared(), Navigation::shared(), SystemStatus::shared(), WindowState::shared());
        connectCleanup(*StoragePages::shared().bigFiles(), Messages::shared());
        connectUninstaller(*AppsPages::shared().uninstaller(), Messages::shared());
        connectCleanup(*CleaningPages::shared().chat(), Messages::shared());
        connectUpdates(*AppsPages::shared().updates(), Messages::shared());
        connectLoginItems(*AppsPages::shared().loginItems(), Messages::shared());
        connectCleanup(*AppsPages::shared().extensions(), Messages::shared());
        connectCleanup(*AppsPages::shared().plugins(), Messages::shared());
        connectSystemData(*StoragePages::shared().systemData(), Navigation::shared());
        connectDiskAlert(SystemMonitor::shared());
        connectMonitor(SystemMonitor::shared(), PowerManager::shared(), *NotchController::shared().state());
        connectSlimmer(*CleaningPages::shared().slimmer(), *AppsPages::shared().uninstaller(), Messages::shared());
        connectCleanup(*CleaningPages::shared().privacy(), Messages::shared());
        connectPackages(*AppsPages::shared().packages(), Messages::shared());
        connectDrives(ExternalDrives::shared(), Messages::shared());
        connectFreeUp(FreeUpPlans::shared(), ICloudOffloadModel::shared(), Navigation::shared(),
                      SystemStatus::shared());
        connectCleanup(*PhotosPages::shared().similar(), Messages::shared());
        connectPhotoSlim(*PhotosPages::shared().slim(), Messages::shared(), SystemStatus::shared());
        connectCheckup(CheckupModel::shared());
        connectAssistant(AssistantModel::shared(), Navigation::shared(), WindowState::shared(), CheckupModel::shared(),
                         ExternalDrives::shared());
        // The Overview's "Free up" tile asks the assistant.
        QObject::connect(&DashboardModel::shared(), &DashboardModel::askRequested, &AssistantModel::shared(),
                         &AssistantModel::send);
        return true;
    }();
    Q_UNUSED(connected);
}

} // namespace ShellWiring
