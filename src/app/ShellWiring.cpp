#include "app/ShellWiring.h"

#include "app/AppFreeUpHost.h"
#include "app/DiskAlert.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/SystemStatus.h"
#include "app/WindowState.h"
#include "apps/AppsPages.h"
#include "apps/ExtensionsModel.h"
#include "apps/LoginItemsModel.h"
#include "apps/PackagesModel.h"
#include "apps/SystemPluginsModel.h"
#include "apps/UninstallerModel.h"
#include "apps/UpdatesModel.h"
#include "cleaning/AutoClean.h"
#include "cleaning/ChatModel.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "cleaning/PrivacyModel.h"
#include "cleaning/SlimModel.h"
#include "monitor/SystemMonitor.h"
#include "overview/DashboardModel.h"
#include "security/AppWatcher.h"
#include "storage/DiskMapModel.h"
#include "storage/ExternalDrives.h"
#include "storage/FreeUpPlans.h"
#include "storage/ICloudOffloadModel.h"
#include "storage/StoragePages.h"

#include <QPointer>

namespace ShellWiring {

void present(const Feedback &feedback, Messages &messages, Navigation &navigation)
{
    if (feedback.kind == Feedback::Kind::page)
        navigation.navigate(feedback.page);
    else
        messages.present(feedback);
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

void connectUninstaller(UninstallerModel &uninstaller)
{
    uninstaller.setSuppressRemovalNotice([](const QString &path) { AppWatcher::shared().suppress.insert(path); });
}

void connectSlimmer(SlimModel &slimmer, UninstallerModel &uninstaller)
{
    QObject::connect(&slimmer, &SlimModel::analysisRequested, &slimmer, [&slimmer, &uninstaller] {
        QPointer<SlimModel> model(&slimmer);
        uninstaller.loadedApps().then(&slimmer, [model](const QList<AppInfo> &apps) {
            if (model)
                model->analyze(apps);
        });
    });
}

void connectDiskAlert(SystemMonitor &monitor)
{
    QObject::connect(&monitor, &SystemMonitor::storageSampled, &monitor,
                     [](qint64 free, qint64 total) { DiskAlert::check(free, total); });
}

void connectAutoClean(AutoClean &autoClean, SystemStatus &status)
{
    QObject::connect(&autoClean, &AutoClean::finished, &status, &SystemStatus::refresh);
}

void connectFreeUp(FreeUpPlans &plans, ICloudOffloadModel &offload, Navigation &navigation, SystemStatus &status)
{
    plans.setHost(&AppFreeUpHost::shared());
    connectFeedback(plans, Messages::shared(), navigation);
    QObject::connect(&offload, &ICloudOffloadModel::offloaded, &status, &SystemStatus::refresh);
}

void connectShared()
{
    static const bool connected = [] {
        Messages &messages = Messages::shared();
        Navigation &navigation = Navigation::shared();
        CleaningPages &cleaning = CleaningPages::shared();
        StoragePages &storage = StoragePages::shared();
        AppsPages &apps = AppsPages::shared();
        // What every page tells the user.
        connectFeedback(*cleaning.junk(), messages, navigation);
        connectFeedback(*cleaning.chat(), messages, navigation);
        connectFeedback(*cleaning.slimmer(), messages, navigation);
        connectFeedback(*cleaning.privacy(), messages, navigation);
        connectFeedback(*storage.diskMap(), messages, navigation);
        connectFeedback(*storage.bigFiles(), messages, navigation);
        connectFeedback(*storage.systemData(), messages, navigation);
        connectFeedback(ExternalDrives::shared(), messages, navigation);
        connectFeedback(*apps.uninstaller(), messages, navigation);
        connectFeedback(*apps.updates(), messages, navigation);
        connectFeedback(*apps.loginItems(), messages, navigation);
        connectFeedback(*apps.extensions(), messages, navigation);
        connectFeedback(*apps.plugins(), messages, navigation);
        connectFeedback(*apps.packages(), messages, navigation);
        // The other links between pages and the window.
        connectOverview(DashboardModel::shared(), navigation, SystemStatus::shared(), WindowState::shared());
        connectUninstaller(*apps.uninstaller());
        connectSlimmer(*cleaning.slimmer(), *apps.uninstaller());
        connectDiskAlert(SystemMonitor::shared());
        connectFreeUp(FreeUpPlans::shared(), ICloudOffloadModel::shared(), navigation, SystemStatus::shared());
        return true;
    }();
    Q_UNUSED(connected);
}

} // namespace ShellWiring
