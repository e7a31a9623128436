#include "app/SettingsModel.h"

#include "app/AppSettings.h"
#include "app/CrashReports.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/PermissionCenter.h"
#include "app/SettingsServices.h"
#include "app/SettingsTab.h"
#include "app/WindowState.h"
#include "cleaning/ScheduledCleanSettings.h"
#include "design/DesignSettings.h"
#include "design/LangBridge.h"
#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/HotkeyAction.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "foundation/OpenNotice.h"
#include "foundation/Service.h"
#include "foundation/Telemetry.h"
#include "mascot/MascotSettings.h"
#include "monitor/MenuBarSettings.h"
#include "monitor/Metric.h"
#include "notch/NotchSettings.h"
#include "overview/FreedSpace.h"
#include "platform/Workspace.h"
#include "security/SecuritySettings.h"
#include "tools/ToolsSettings.h"
#include "tools/WindowSnap.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QtConcurrent>

namespace {

QString str(const char *key)
{
    return QString::fromLatin1(key);
}

// Whether `key` is one of the settings the page shows live.
bool isBound(const QString &key)
{
    return isAnyOf(key, AppSettings::settingsTab, CoreSettings::language, CoreSettings::deleteMode,
                   DesignSettings::theme, DesignSettings::reducedEffects, MascotSettings::pemmoChatty,
                   MascotSettings::pemmoWisdom, MascotSettings::pemmoCompanion, MascotSettings::pemmoLookByTime,
                   CoreSettings::scanIOConcurrency, MenuBarSettings::menuBarMetrics, MenuBarSettings::menuBarStyle,
                   NotchSettings::notchEnabled, MenuBarSettings::menuBarEnabled, AppSettings::silentLoginLaunch,
                   CoreSettings::safeMode, CoreSettings::simpleMode, DesignSettings::textScale,
                   AppSettings::autoUpdateDownload, ToolsSettings::windowSnapTrigger);
}

QStringList splitMetrics(const QString &raw)
{
    return raw.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

SettingsModel::SettingsModel(QObject *parent)
    : SettingsModel(SettingsServices::current(), PermissionCenter::shared(), parent)
{
}

SettingsModel::SettingsModel(const SettingsServices &services, PermissionCenter &permissions, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_permissions(permissions)
{
    // The page's own dialog: ask the view, which answers through folderChosen.
    m_chooseFolder = [this](const QString &start, std::function<void(std::optional<QString>)> done) {
        m_pendingFolder = std::move(done);
        emit folderDialogRequested(QUrl::fromLocalFile(start));
    };
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (isBound(key))
            emit boundChanged();
    });
    // A run started in the section goes on when the page goes; its result
    // shows as the clean-up toast either way.
    ScheduledCleanSettings::Run runAutoClean;
    if (m_services.runAutoClean) {
        runAutoClean = [run = m_services.runAutoClean] {
            return run().then(&Messages::shared(), [](const RemoveResult &total) {
                Messages::shared().reportCleanup(total);
                return total;
            });
        };
    }
    m_scheduledClean = new ScheduledCleanSettings(!m_services.autoClean.isPlanned(), std::move(runAutoClean), this);
    takeSnapshots();
    startReads();
}

void SettingsModel::startReads()
{
    QtConcurrent::run([] {
        return CrashReports::list();
    }).then(qApp, ifAlive(this, [this](const QList<CrashReports::Report> &reports) {
                m_crashReports = reports;
                m_crashReportsRead = true;
                emit readsChanged();
            }));
    QtConcurrent::run([] { return FreedSpace::total(); }).then(qApp, ifAlive(this, [this](qint64 total) {
                                                                   m_totalFreed = total;
                                                                   m_totalFreedRead = true;
                                                                   emit readsChanged();
                                                               }));
}

void SettingsModel::takeSnapshots()
{
    m_diskAlert = AppSettings::diskAlertEnabled.get();
    m_networkOn = CoreSettings::networkFeatures.get();
    m_statsOn = CoreSettings::anonymousStats.get();
    m_onDevice = AppSettings::onDeviceModel.get();
    m_whitelist = CoreSettings::whitelist.get();
    m_launchAtLogin = m_permissions.refreshLoginItem();
    m_watch = SecuritySettings::watchUninstalls.get();
    m_autoUpdate = AppSettings::autoUpdateCheck.get();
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
    if (!m_totalFreedRead)
        return {};
    return Lang::pick(QStringLiteral("累计腾出 %1"), QStringLiteral("%1 freed in total"))
        .arg(formatBytes(m_totalFreed));
}

// --- Bound values ---------------------------------------------------------

QString SettingsModel::tab() const
{
    return SettingsTab::fromRawValue(AppSettings::settingsTab.get()).value_or(SettingsTab::general).rawValue();
}

QString SettingsModel::language() const
{
    return LangBridge::shared()->language();
}

QString SettingsModel::deleteMode() const
{
    return CoreSettings::deleteMode.get();
}

QString SettingsModel::theme() const
{
    return DesignSettings::theme.get();
}

bool SettingsModel::reducedEffects() const
{
    return DesignSettings::reducedEffects.get();
}

int SettingsModel::pemmoChatty() const
{
    return MascotSettings::pemmoChatty.get();
}

bool SettingsModel::pemmoWisdom() const
{
    return MascotSettings::pemmoWisdom.get();
}

bool SettingsModel::pemmoCompanion() const
{
    return MascotSettings::pemmoCompanion.get();
}

bool SettingsModel::pemmoLookByTime() const
{
    return MascotSettings::pemmoLookByTime.get();
}

int SettingsModel::scanIOConcurrency() const
{
    return CoreSettings::scanIOConcurrency.get();
}

QString SettingsModel::metricsRaw() const
{
    return MenuBarSettings::menuBarMetrics.get();
}

QStringList SettingsModel::selectedMetrics() const
{
    return splitMetrics(metricsRaw());
}

QString SettingsModel::menuBarStyle() const
{
    return MenuBarSettings::menuBarStyle.get();
}

bool SettingsModel::notchOn() const
{
    return NotchSettings::notchEnabled.get();
}

bool SettingsModel::menuBarOn() const
{
    return MenuBarSettings::menuBarEnabled.get();
}

bool SettingsModel::silentLogin() const
{
    return AppSettings::silentLoginLaunch.get();
}

bool SettingsModel::safeMode() const
{
    return CoreSettings::safeMode.get();
}

bool SettingsModel::simpleMode() const
{
    return CoreSettings::simpleMode.get();
}

double SettingsModel::textScale() const
{
    return DesignSettings::textScale.get();
}

bool SettingsModel::autoDownload() const
{
    return AppSettings::autoUpdateDownload.get();
}

QString SettingsModel::snapTrigger() const
{
    return WindowSnap::shared().trigger().rawValue();
}

// --- Fixed lists ------------------------------------------------------------

QVariantList SettingsModel::metricChoices() const
{
    QVariantList choices;
    for (Metric metric : Metric::allCases()) {
        choices.append(QVariantMap{
            {str("id"), metric.rawValue()}, {str("title"), metric.title()}, {str("symbol"), metric.symbol()}});
    }
    return choices;
}

QVariantList SettingsModel::snapTriggers() const
{
    QVariantList triggers;
    for (SnapTrigger trigger : SnapTrigger::allCases())
        triggers.append(QVariantMap{{str("value"), trigger.rawValue()}, {str("label"), trigger.title()}});
    return triggers;
}

QVariantList SettingsModel::hotkeyActions() const
{
    QVariantList actions;
    for (HotkeyAction action : HotkeyAction::allCases())
        actions.append(QVariantMap{{str("id"), action.rawValue()}, {str("title"), action.title()}});
    return actions;
}

QString SettingsModel::onDeviceStatus() const
{
    // The system language model framework does not exist on this platform,
    // which is the case of a system older than the one that brings it.
    return Lang::pick("需要 macOS 26", "Requires macOS 26");
}

QString SettingsModel::versionText() const
{
    // Both texts fall back to "dev" and "0" when the build sets none.
    return Bundle::shortVersion() + QStringLiteral(" (") + Bundle::buildNumber() + u')';
}

bool SettingsModel::isBuilt(const QString &feature) const
{
    const SettingsServices &s = m_services;
    const QHash<QString, const Service *> services = {
        {str("statusBar"), &s.statusBar},
        {str("windowSnap"), &s.windowSnap},
        {str("desktopWidgets"), &s.desktopWidgets},
        {str("mascot"), &s.pemmoRhythm},
        {str("updater"), &s.updater},
        {str("autoClean"), &s.autoClean},
    };
    // The assistant's classifier has no service of its own: its switch takes
    // effect at the next question. The feedback centre is not part of this
    // build yet; the application watcher is switched on and off but does not
    // watch the application folders yet, so its alerts are not offered either.
    if (feature == str("onDeviceModel"))
        return true;
    const Service *service = services.value(feature);
    return service && !service->isPlanned();
}

int SettingsModel::budgetIndex() const
{
    const int budget = scanIOConcurrency();
    return budget == 2 ? 0 : budget == 4 ? 1 : budget == 6 ? 2 : -1;
}

QString SettingsModel::toggledMetrics(const QString &raw, const QString &key)
{
    QStringList keys = splitMetrics(raw);
    if (keys.contains(key))
        keys.removeAll(key);
    else
        keys.append(key);
    return keys.join(QLatin1Char(','));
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

void SettingsModel::setTextScale(double value)
{
    DesignSettings::textScale.set(value);
}

void SettingsModel::setSimpleMode(bool on)
{
    CoreSettings::simpleMode.set(on);
}

void SettingsModel::setLaunchAtLogin(bool on)
{
    // A failure is not reported: the switch shows the status read back.
    m_permissions.updateLoginItem(on);
    m_launchAtLogin = m_permissions.refreshLoginItem();
    emit snapshotChanged();
}

void SettingsModel::setSilentLogin(bool on)
{
    AppSettings::silentLoginLaunch.set(on);
}

void SettingsModel::setDeleteMode(const QString &mode)
{
    CoreSettings::deleteMode.set(mode);
}

void SettingsModel::addWhitelistFolder()
{
    m_chooseFolder(FS::home() + QStringLiteral("/Library"), [this](std::optional<QString> chosen) {
        if (chosen && !chosen->isEmpty())
            addWhitelistPath(*chosen);
    });
}

void SettingsModel::folderChosen(const QUrl &folder)
{
    auto done = std::move(m_pendingFolder);
    m_pendingFolder = nullptr;
    if (done)
        done(folder.isLocalFile() ? std::optional<QString>(folder.toLocalFile()) : std::nullopt);
}

void SettingsModel::addWhitelistPath(const QString &path)
{
    if (!m_whitelist.contains(path))
        m_whitelist.append(path);
    CoreSettings::whitelist.set(m_whitelist);
    emit snapshotChanged();
}

void SettingsModel::removeWhitelistPath(const QString &path)
{
    m_whitelist.removeAll(path);
    CoreSettings::whitelist.set(m_whitelist);
    emit snapshotChanged();
}

QString SettingsModel::displayPath(const QString &path) const
{
    return FS::tildePath(path);
}

// --- Appearance and the mascot -----------------------------------------------

void SettingsModel::setTheme(const QString &raw)
{
    DesignSettings::theme.set(raw);
}

void SettingsModel::setReducedEffects(bool on)
{
    DesignSettings::reducedEffects.set(on);
}

void SettingsModel::setPemmoChatty(int level)
{
    MascotSettings::pemmoChatty.set(level);
}

void SettingsModel::setPemmoWisdom(bool on)
{
    MascotSettings::pemmoWisdom.set(on);
}

void SettingsModel::setPemmoLookByTime(bool on)
{
    // The mascot's look follows from its next refresh; the mascot itself is
    // not part of this build, so there is nothing to refresh now.
    MascotSettings::pemmoLookByTime.set(on);
}

void SettingsModel::setPemmoCompanion(bool on)
{
    MascotSettings::pemmoCompanion.set(on);
}

// --- Menu bar and notch ---------------------------------------------------------

void SettingsModel::setMenuBarOn(bool on)
{
    MenuBarSettings::menuBarEnabled.set(on);
    if (on)
        m_services.statusBar.start();
    else
        m_services.statusBar.stop();
}

void SettingsModel::setMenuBarStyle(const QString &style)
{
    MenuBarSettings::menuBarStyle.set(style);
}

void SettingsModel::toggleMetric(const QString &key)
{
    MenuBarSettings::menuBarMetrics.set(toggledMetrics(metricsRaw(), key));
}

void SettingsModel::setNotchOn(bool on)
{
    NotchSettings::notchEnabled.set(on);
    if (on)
        m_services.notch.start();
    else
        m_services.notch.stop();
}

// --- Shortcuts ------------------------------------------------------------------

void SettingsModel::setSnapTrigger(const QString &raw)
{
    if (const std::optional<SnapTrigger> trigger = SnapTrigger::fromRawValue(raw))
        WindowSnap::shared().setTrigger(*trigger);
}

// --- Automation -----------------------------------------------------------------

void SettingsModel::setDiskAlert(bool on)
{
    m_diskAlert = on;
    AppSettings::diskAlertEnabled.set(on);
    emit snapshotChanged();
}

void SettingsModel::setWatch(bool on)
{
    m_watch = on;
    SecuritySettings::watchUninstalls.set(on);
    emit snapshotChanged();
    if (on)
        m_services.appWatcher.start();
    else
        m_services.appWatcher.stop();
}

// --- Privacy ----------------------------------------------------------------------

void SettingsModel::setOnDevice(bool on)
{
    m_onDevice = on;
    AppSettings::onDeviceModel.set(on);
    emit snapshotChanged();
}

void SettingsModel::setNetworkOn(bool on)
{
    // Every network feature checks the key when it runs; nothing to stop here.
    m_networkOn = on;
    CoreSettings::networkFeatures.set(on);
    emit snapshotChanged();
}

void SettingsModel::setStatsOn(bool on)
{
    m_statsOn = on;
    CoreSettings::anonymousStats.set(on);
    emit snapshotChanged();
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
                            if (!opened)
                                Messages::shared().setToast(OpenNotice::cannotOpen(file, QFileInfo::exists(file)));
                        }));
                }));
}

void SettingsModel::openHistory()
{
    Navigation::shared().navigate(str("journal"));
}
