/*
 * Backs the settings page with three kinds of value, each with its own change signal. Bound values
 * are read from the settings at each call, and one listener on the defaults announces them;
 * snapshot values sit in members that their setters refresh; the crash reports and the freed total
 * arrive from pool threads. The constructor takes the snapshots, publishes the modules' sections
 * and starts the reads, in that order, and the destructor withdraws the sections. The remaining
 * methods pass actions on to navigation, window, services or toasts.
 */
#include "app/SettingsModel.h"

#include "app/AppModules.h"
#include "app/AppSettings.h"
#include "app/CrashReports.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/PermissionCenter.h"
#include "app/SafeModeServices.h"
#include "app/SettingsTab.h"
#include "app/WindowState.h"
#include "design/LangBridge.h"
#include "design/SettingsSections.h"
#include "foundation/AppVersion.h"
#include "foundation/Contributions.h"
#include "foundation/CoreSettings.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/InstalledServices.h"
#include "foundation/Lang.h"
#include "foundation/OpenNotice.h"
#include "foundation/Service.h"
#include "foundation/Telemetry.h"
#include "overview/FreedSpace.h"
#include "platform/desktop/Workspace.h"
#include "product/UpdaterService.h"

#include <QFileInfo>
#include <QUrl>
#include <QtConcurrent>

namespace {

// Whether `key` is one of the settings the page shows live.
bool isBound(const QString &key)
{
    return isAnyOf(key, AppSettings::settingsTab, CoreSettings::language, AppSettings::silentLoginLaunch,
                   AppSettings::autoUpdateDownload, CoreSettings::safeMode, CoreSettings::scanIOConcurrency);
}

} // namespace

SettingsModel::SettingsModel(QObject *parent)
    : SettingsModel(SafeModeServices::current(), PermissionCenter::shared(), AppModules::contributions(), parent)
{
}

// Both references are kept, not copied, so the services and the permission centre must outlive the
// model; `modules` is used only during construction.
SettingsModel::SettingsModel(const SafeModeServices &services, PermissionCenter &permissions,
                             const Contributions &modules, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_permissions(permissions)
    , m_updaterBuilt(InstalledServices::find<UpdaterService>() != nullptr)
{
    // One signal serves all bound properties, so a change to one key makes QML read them all
    // again. A key missing from isBound() would leave its property showing the old value.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (isBound(key))
            emit boundChanged();
    });
    // The snapshots come first because the section factories receive this model and may read it.
    takeSnapshots();
    makeSections(modules);
    startReads();
}

SettingsModel::~SettingsModel()
{
    // The published list points at models this page owns, so it has to go before QObject's
    // destructor deletes the children.
    SettingsSections::shared()->withdraw(this);
}

void SettingsModel::makeSections(const Contributions &modules)
{
    QList<SettingsSections::Made> made;
    for (const SettingsSectionContribution &section : modules.settingsSections()) {
        QObject *model = section.makeModel ? section.makeModel(this) : nullptr;
        // A factory may return this model, or one model for several sections; the list leaves this
        // one out and keeps each other model once. The section is published either way, even with
        // a null model.
        if (model && model != this && !m_sectionModels.contains(model))
            m_sectionModels.append(model);
        made.append({section.place, section.view, model});
    }
    SettingsSections::shared()->publish(this, made);
}

void SettingsModel::startReads()
{
    // The folder is read on a pool thread, while the continuation runs on the thread of qApp, so
    // the members are touched only there. The page may close before the read ends, hence
    // ifAlive().
    QtConcurrent::run([] {
        return CrashReports::list();
    }).then(qApp, ifAlive(this, [this](const QList<CrashReports::Report> &reports) {
                m_crashReports = reports;
                m_crashReportsRead = true;
                emit readsChanged();
            }));
    // The two reads can end in either order; each sets its own flag, and readsDone() needs both.
    QtConcurrent::run([] { return FreedSpace::total(); }).then(qApp, ifAlive(this, [this](qint64 total) {
                                                                   m_totalFreed = total;
                                                                   m_totalFreedRead = true;
                                                                   emit readsChanged();
                                                               }));
}

void SettingsModel::takeSnapshots()
{
    m_networkOn = CoreSettings::networkFeatures.get();
    m_statsOn = CoreSettings::anonymousStats.get();
    m_launchAtLogin = m_permissions.refreshLoginItem();
    m_autoUpdate = AppSettings::autoUpdateCheck.get();
    // Fixed once, so that the crash summary is measured from the opening of the page, not from
    // whenever the text is asked for.
    m_madeAt = QDateTime::currentDateTime();
}

QString SettingsModel::crashSummary() const
{
    if (!m_crashReportsRead)
        return {};
    return CrashReports::summary(m_crashReports, m_madeAt);
}

QString SettingsModel::totalFreedText() const
{
    // The flag, not the amount, decides: a total of 0 that has been read is still shown.
    if (!m_totalFreedRead)
        return {};
    return Lang::pick(QStringLiteral("累计腾出 %1"), QStringLiteral("%1 freed in total"))
        .arg(formatBytes(m_totalFreed));
}

// --- Bound values ---------------------------------------------------------

QString SettingsModel::tab() const
{
    // An identifier that names no tab, such as "foo", falls back to general here but stays as it
    // is in the settings.
    return SettingsTab::fromRawValue(AppSettings::settingsTab.get()).value_or(SettingsTab::general).rawValue();
}

QString SettingsModel::language() const
{
    return LangBridge::shared()->language();
}

bool SettingsModel::silentLogin() const
{
    return AppSettings::silentLoginLaunch.get();
}

bool SettingsModel::autoDownload() const
{
    return AppSettings::autoUpdateDownload.get();
}

bool SettingsModel::safeMode() const
{
    return CoreSettings::safeMode.get();
}

int SettingsModel::scanIOConcurrency() const
{
    return CoreSettings::scanIOConcurrency.get();
}

int SettingsModel::budgetIndex() const
{
    const int budget = scanIOConcurrency();
    return budget == 2 ? 0 : budget == 4 ? 1 : budget == 6 ? 2 : -1;
}

QString SettingsModel::versionText() const
{
    // Both texts fall back to "dev" and "0" when the build sets none.
    return AppVersion::fullText();
}

// --- General ----------------------------------------------------------------

void SettingsModel::setTab(const QString &raw)
{
    AppSettings::settingsTab.set(raw);
}

void SettingsModel::setLanguage(const QString &value)
{
    LangBridge::shared()->setLanguage(value);
}

void SettingsModel::setLaunchAtLogin(bool on)
{
    // A failure is not reported: the switch shows the status read back.
    m_permissions.updateLoginItem(on);
    // If switching on fails and the status reads back false, the signal returns the switch to off.
    m_launchAtLogin = m_permissions.refreshLoginItem();
    emit snapshotChanged();
}

void SettingsModel::setSilentLogin(bool on)
{
    AppSettings::silentLoginLaunch.set(on);
}

void SettingsModel::openHistory()
{
    Navigation::shared().navigate(QStringLiteral("journal"));
}

// --- Privacy ----------------------------------------------------------------------

void SettingsModel::setNetworkOn(bool on)
{
    // Every network feature checks the key when it runs; nothing to stop here.
    m_networkOn = on;
    CoreSettings::networkFeatures.set(on);
    // This key is not in isBound(), so the setter has to announce the change itself.
    emit snapshotChanged();
}

void SettingsModel::setStatsOn(bool on)
{
    m_statsOn = on;
    CoreSettings::anonymousStats.set(on);
    emit snapshotChanged();
    // The switch is stored as off first, then the queue is emptied, so turning statistics off also
    // covers what was waiting from before.
    if (!on)
        Telemetry::shared().clearQueue();
}

void SettingsModel::setAutoUpdate(bool on)
{
    m_autoUpdate = on;
    AppSettings::autoUpdateCheck.set(on);
    emit snapshotChanged();
}

void SettingsModel::setAutoDownload(bool on)
{
    AppSettings::autoUpdateDownload.set(on);
}

void SettingsModel::openPermissions()
{
    WindowState::shared().setShowPermissions(true);
}

// --- Advanced ---------------------------------------------------------------------

void SettingsModel::setSafeMode(bool on)
{
    // Stored before the loop because each start() looks at safe mode: with the old value still on,
    // leaving safe mode would start nothing.
    CoreSettings::safeMode.set(on);
    // The paused features, in this order; each start checks its own switch
    // and safe mode, so a feature the user turned off stays off.
    Service *paused[] = {&m_services.notch, &m_services.appWatcher, &m_services.windowSnap, &m_services.lidDepth,
                         &m_services.headGuard};
    for (Service *service : paused) {
        if (on)
            service->stop();
        else
            service->start();
    }
}

void SettingsModel::setScanIOConcurrency(int value)
{
    CoreSettings::scanIOConcurrency.set(value);
}

void SettingsModel::openLatestCrashReport()
{
    // The folder is read afresh (a report may have come since the page
    // opened), off the GUI thread.
    // Nothing to open, or nothing here that opens it, says so in a toast.
    m_crashReportOpening =
        QtConcurrent::run([] {
            return CrashReports::fileToOpen(CrashReports::list());
        }).then(qApp, ifAlive(this, [this](const QString &file) {
                    if (file.isEmpty()) {
                        Toast toast;
                        toast.symbol = QStringLiteral("checkmark.circle.fill");
                        toast.compose([] {
                            return std::pair{
                                Lang::pick("没有崩溃记录", "No crash reports"),
                                Lang::pick("没有需要打开的诊断日志", "There is no diagnostic log to open")};
                        });
                        Messages::shared().setToast(toast);
                        return;
                    }
                    platform::Workspace::shared().openThenTell(
                        QUrl::fromLocalFile(file), ifAlive(this, [file](bool opened) {
                            // Existence is checked after the failed open, so the notice can tell a
                            // file that has vanished from one that is there but did not open.
                            if (!opened)
                                Messages::shared().setToast(OpenNotice::cannotOpen(file, QFileInfo::exists(file)));
                        }));
                }));
}

#include "moc_SettingsModel.cpp"
