/*
 * Joins the program's models, services and windows by connecting the signals of one object to the
 * setters or actions of another. State is mostly pushed twice: once while connecting, so the
 * receiver does not start empty, and again on each change signal. connectShared does this for the
 * shared instances, once per program, and calls many of the smaller functions here; those take the
 * objects they join as arguments. The lambdas hold plain references, so an object captured this
 * way, when it is neither the sender nor the context of its connection, must outlive that
 * connection. The desktop widgets and the status panel build their advice from the same facts,
 * through widgetFacts.
 */
#include "app/ShellWiring.h"

#include "app/AppAssistantLive.h"
#include "app/AppAssistantPages.h"
#include "app/AppBusy.h"
#include "app/AppDiagnosisSources.h"
#include "app/AppFreeUpHost.h"
#include "app/AppNotchActionHost.h"
#include "app/AppResidentFeatures.h"
#include "app/DiskAlert.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/PageCatalogue.h"
#include "app/UninstallRequests.h"
#include "app/WindowExposure.h"
#include "app/WindowState.h"
#include "apps/AppsPages.h"
#include "apps/ExtensionsModel.h"
#include "apps/InstalledApps.h"
#include "apps/LeftoverFinder.h"
#include "apps/LoginItemsModel.h"
#include "apps/PackagesModel.h"
#include "apps/SystemPluginsModel.h"
#include "apps/UninstallerModel.h"
#include "apps/UpdatesModel.h"
#include "capture/CaptureStudio.h"
#include "care/CarePages.h"
#include "care/MemoryTrim.h"
#include "cleaning/AutoClean.h"
#include "cleaning/ChatModel.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "cleaning/Leftovers.h"
#include "cleaning/PrivacyModel.h"
#include "cleaning/SlimModel.h"
#include "design/SettingsSections.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/FileShelfLink.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "foundation/PowerManager.h"
#include "foundation/ResidentFeatures.h"
#include "foundation/SpeedCheck.h"
#include "foundation/StatusPanelLink.h"
#include "mascot/PemmoDex.h"
#include "mascot/PemmoFeastReports.h"
#include "mascot/PemmoMachine.h"
#include "mascot/PemmoMemory.h"
#include "monitor/LocalModels.h"
#include "monitor/MacStatus.h"
#include "monitor/MonitorPages.h"
#include "monitor/ReleaseSheet.h"
#include "monitor/SpeedTest.h"
#include "monitor/SystemMonitor.h"
#include "monitor/SystemStatus.h"
#include "notch/FileShelf.h"
#include "notch/FocusTimer.h"
#include "notch/NotchActionRun.h"
#include "notch/NotchController.h"
#include "notch/NotchMedia.h"
#include "notch/NotchState.h"
#include "overview/AssistantModel.h"
#include "overview/CheckupModel.h"
#include "overview/DashboardModel.h"
#include "overview/FreedSpace.h"
#include "overview/SpaceAdvice.h"
#include "overview/SpaceLevel.h"
#include "photos/PhotoSlimModel.h"
#include "photos/PhotosPages.h"
#include "photos/SimilarModel.h"
#include "platform/session/ScreenLockWatch.h"
#include "product/FeedbackCenter.h"
#include "product/Updater.h"
#include "security/AppWatcher.h"
#include "storage/DiskMapModel.h"
#include "storage/ExternalDrives.h"
#include "storage/FreeUpPlans.h"
#include "storage/ICloudOffloadModel.h"
#include "storage/StoragePages.h"
#include "tools/CleaningMode.h"
#include "tools/ClipboardHistory.h"
#include "tools/QuickToolsModel.h"
#include "widgets/DesktopWidgetController.h"
#include "widgets/WidgetFunctions.h"
#include "widgets/WidgetLiveState.h"
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <memory>

#include <QCoreApplication>
#include <QSet>
#include <QtConcurrent>

namespace ShellWiring {

// Splits feedback by kind: a page request goes to the navigation and leaves the messages
// untouched, and every other kind is shown as a message.
void present(const Feedback &feedback, Messages &messages, Navigation &navigation)
{
    if (feedback.kind == Feedback::Kind::page)
        navigation.navigate(feedback.page);
    else
        messages.present(feedback);
}

// Two directions meet here. Disk, memory, access and crash state flow from the status and the
// window into the dashboard through four small lambdas; the dashboard's requests flow back as
// navigation, window sheets or a refresh. Each lambda reads the current value from its source and
// ignores signal arguments, which is why it can serve both as a slot and as a direct call.
void connectOverview(DashboardModel &dashboard, Navigation &navigation, SystemStatus &status, WindowState &window)
{
    const auto disk = [&dashboard, &status] { dashboard.setDisk(status.diskFree(), status.diskTotal()); };
    const auto memory = [&dashboard, &status] { dashboard.setMemory(status.memoryUsed(), status.memoryTotal()); };
    const auto access = [&dashboard, &status] { dashboard.setHasFDA(status.hasFDA()); };
    const auto crash = [&dashboard, &window] {
        // An invalid variant turns into an empty map, so "no crash" and "nothing recorded" take
        // the same path and clear the dashboard's crash instead of leaving an old one.
        const QVariantMap report = window.crash().toMap();
        if (report.isEmpty())
            return dashboard.setCrash(std::nullopt);
        OverviewFacts::Crash facts;
        facts.crashedLastTime = report.value(QStringLiteral("crashedLastTime")).toBool();
        facts.enteredSafeMode = report.value(QStringLiteral("enteredSafeMode")).toBool();
        // A missing key gives an invalid variant. The report is then left unset, so the dashboard
        // can tell "no system report" from a report whose text is empty.
        const QVariant systemReport = report.value(QStringLiteral("systemReport"));
        if (systemReport.isValid() && !systemReport.isNull())
            facts.systemReport = systemReport.toString();
        dashboard.setCrash(facts);
    };
    QObject::connect(&status, &SystemStatus::diskChanged, &dashboard, disk);
    QObject::connect(&status, &SystemStatus::memoryChanged, &dashboard, memory);
    QObject::connect(&status, &SystemStatus::hasFDAChanged, &dashboard, access);
    QObject::connect(&window, &WindowState::crashChanged, &dashboard, crash);
    // The signals only tell of later changes. Without these four calls the dashboard would lack
    // whatever the status and the window already knew when they were connected.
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
    // The answer is not returned here: figures that change in the refresh reach the dashboard
    // through the disk, memory and access connections above.
    QObject::connect(&dashboard, &DashboardModel::memoryRefreshRequested, &status, &SystemStatus::refresh);
}

void connectUninstaller(UninstallerModel &uninstaller)
{
    // The uninstaller hands over a path and it is entered in the application watcher's suppress
    // set. The lambda looks up the shared watcher on each call and holds no reference to the
    // uninstaller.
    uninstaller.setSuppressRemovalNotice([](const QString &path) { AppWatcher::shared().suppress.insert(path); });
}

// The slimmer asks for an analysis by signal, and the answer comes later: the uninstaller's list
// arrives as a future, and analyze runs with it on the application object's thread. The
// uninstaller is captured by reference but is not the context of the connection, so it must live
// as long as the slimmer can ask.
void connectSlimmer(SlimModel &slimmer, UninstallerModel &uninstaller)
{
    QObject::connect(&slimmer, &SlimModel::analysisRequested, &slimmer, [&slimmer, &uninstaller] {
        // The slimmer may be destroyed while the list is still loading. The continuation is tied
        // to qApp, which does not end with the slimmer, so ifAlive has to guard the captured
        // reference.
        uninstaller.loadedApps().then(
            qApp, ifAlive(&slimmer, [&slimmer](const QList<AppInfo> &apps) { slimmer.analyze(apps); }));
    });
}

void connectInstalledApps()
{
    // The function itself is passed, not its result, so the scanner gets the identifiers as they
    // are when it asks, not as they were at start.
    JunkScanner::setInstalledBundleIDsSource(&InstalledApps::installedBundleIDs);
    // An application removed elsewhere: what it left, judged against what
    // is still installed (read on a worker, as the search itself runs).
    AppWatcher::shared().setLeftoverSearch([](const AppInfo &app) {
        // The application is captured by value because the reference passed in may be gone when
        // the worker finishes. The search returns a future of its own, so the chain would be a
        // future within a future; unwrap flattens it to one that finishes with the search.
        return QtConcurrent::run(&InstalledApps::installedBundleIDs)
            .then([app](const QSet<QString> &ids) { return LeftoverFinder::find(app, ids); })
            .unwrap();
    });
    // A Linux home's applications are the uninstaller's desktop entries.
    AppWatcher::shared().setApplicationList([] { return InstalledApps::listedDesktopApps(); });
}

void connectUpdater(Updater &updater)
{
    // The guard is passed as a function, so the updater learns whether the application is busy at
    // the moment it asks.
    updater.setBusyGuard(&AppBusy::any);
}

// The monitor is both sender and context, so the check ends with it. Each storage sample is passed
// on, changed or not; whether an alert is due is left to DiskAlert.
void connectDiskAlert(SystemMonitor &monitor)
{
    QObject::connect(&monitor, &SystemMonitor::storageSampled, &monitor,
                     [](qint64 free, qint64 total) { DiskAlert::check(free, total); });
}

void connectMascotMachine(SystemMonitor &monitor, PemmoMachine &machine)
{
    // The three figures are read together on every signal, so the machine gets one matching set
    // and not, say, a new battery level beside an old disk figure. Free disk space has a signal of
    // its own, hence the two connections to the same lambda.
    const auto hand = [&monitor, &machine] {
        machine.setFigures({monitor.diskFree(), monitor.battery(), monitor.onAC()});
    };
    hand();
    QObject::connect(&monitor, &SystemMonitor::figuresChanged, &machine, hand);
    QObject::connect(&monitor, &SystemMonitor::diskFreeChanged, &machine, hand);
}

void connectMacStatus(MacStatus &status)
{
    // The total is worked out on a pool thread so that the request does not block, and is set back
    // on the application object's thread. ifAlive covers a status object destroyed in between.
    QObject::connect(&status, &MacStatus::freedWanted, &status, [&status] {
        QtConcurrent::run(&FreedSpace::total).then(qApp, ifAlive(&status, [&status](qint64 total) {
                                                       status.setFreedBytes(total);
                                                   }));
    });
}

// The monitor and the power manager feed each other: the monitor's battery hint goes to the
// manager, and a level that changes comes back to the monitor. The notch's expanded state is
// passed along too, and memory relief is started when the monitor finds it due. Level and expanded
// state are also set at once, since their signals report changes only.
void connectMonitor(SystemMonitor &monitor, PowerManager &power, NotchState &notch)
{
    monitor.setPowerLevel(power.level());
    QObject::connect(&power, &PowerManager::levelChanged, &monitor,
                     [&monitor, &power] { monitor.setPowerLevel(power.level()); });
    QObject::connect(&monitor, &SystemMonitor::onBatteryHint, &power, &PowerManager::setOnBattery);
    QObject::connect(&monitor, &SystemMonitor::memoryReliefDue, &monitor, [](int thresholdSeconds) {
        // The signal says that relief is due; the time since the last one decides whether it runs.
        // With a threshold of 600, a relief 700 seconds ago allows another, while one exactly 600
        // seconds ago does not, as the comparison is strict. With no relief on record it runs
        // straight away.
        const std::optional<QDateTime> last = MemoryTrim::lastRelief();
        if (!last || last->secsTo(Clock::shared().now()) > thresholdSeconds)
            MemoryTrim::relieve();
    });
    monitor.setNotchExpanded(notch.expanded());
    QObject::connect(&notch, &NotchState::expandedChanged, &monitor,
                     [&monitor, &notch] { monitor.setNotchExpanded(notch.expanded()); });
}

// Tells the monitor which widget sizes are on the desktop. The whole list is rebuilt on every
// change of the configurations, so removed widgets drop out without any bookkeeping.
void connectMonitorWidgets(SystemMonitor &monitor, DesktopWidgetController &widgets)
{
    const auto update = [&monitor, &widgets] {
        QList<SystemMonitor::WidgetSize> sizes;
        for (const DesktopWidgetConfig &config : widgets.configs()) {
            // The monitor has a size type of its own, so the values are translated one by one.
            // Whatever is neither small nor medium counts as large, so a size added later would
            // land there until it is given its own case. Repeats are kept: two small widgets give
            // two entries.
            sizes.append(config.size == WidgetSize::small    ? SystemMonitor::WidgetSize::small
                         : config.size == WidgetSize::medium ? SystemMonitor::WidgetSize::medium
                                                             : SystemMonitor::WidgetSize::large);
        }
        monitor.setWidgets(!sizes.isEmpty(), sizes);
    };
    update();
    QObject::connect(&widgets, &DesktopWidgetController::configsChanged, &monitor, update);
}

namespace {

// Works on a copy of the dashboard's facts, so putting in the monitor's free space and used
// fraction does not change the dashboard. The widgets and the status panel both come here, which
// keeps their advice based on the same disk figures.
OverviewFacts widgetFacts(const DashboardModel &dashboard, const SystemMonitor &monitor)
{
    OverviewFacts facts = dashboard.facts();
    facts.monitorFree = monitor.diskFree();
    facts.monitorUsedFraction = monitor.diskUsed();
    return facts;
}

} // namespace

// Feeds the desktop widgets and answers them. One lambda builds the complete set of values from
// the dashboard, the monitor, the clean-up history, the quick tools and the focus timer, and every
// change signal runs it whole. The second half handles what a widget reports back: opened, item
// performed, application dropped, action requested. The referenced objects must outlive these
// connections, as several of them are only captured.
void connectWidgetState(WidgetLiveState &live, DashboardModel &dashboard, SystemMonitor &monitor, JunkModel &junk,
                        Navigation &navigation, WindowState &window)
{
    const auto update = [&live, &dashboard, &monitor] {
        const OverviewFacts facts = widgetFacts(dashboard, monitor);
        const SpaceAdvice advice = SpaceAdvice::current(facts);
        // Always started afresh, so nothing stays from the previous round: an attention item that
        // no longer applies vanishes because its fields are simply not filled in.
        WidgetLiveState::Values values;
        values.adviceMood = PemmoMoods::rawValue(advice.mood);
        values.adviceTitle = advice.title;
        values.adviceDetail = advice.detail;
        values.adviceWarn = advice.warn;
        values.freeBytes = monitor.diskFree();
        values.usedFraction = monitor.diskUsed();
        const SpaceLevel::Value level = SpaceLevel::from(monitor.diskFree(), facts.diskTotal);
        // Until the disk's size is known the total is 0 and the level means nothing; the first
        // test keeps the widgets from warning then. With a known total, both the tight and the
        // critical level count as tight.
        values.spaceTight = facts.diskTotal >= 1 && (level == SpaceLevel::tight || level == SpaceLevel::critical);
        values.junkScannedOnce = facts.junkScannedOnce;
        values.junkScanning = facts.junkScanning;
        values.planBytes = AttentionRules::cleanableBytes(facts);
        if (const std::optional<HomeAttention> item = AttentionRules::widgetAdvice(facts)) {
            values.hasItem = true;
            values.itemSymbol = item->symbol;
            values.itemTitle = item->title;
            values.itemDetail = item->detail.value_or(QString());
            values.itemWarn = item->warn;
        }
        values.memoryLevel = int(facts.memory);
        values.lastCleanText = WidgetFunctions::lastCleanText(CleanHistory::load(), Clock::shared().now());
        values.totalFreed = FreedSpace::total();
        values.battery = monitor.battery();
        values.charging = monitor.charging();
        values.gauges = WidgetFunctions::gauges(MetricFigures::of(monitor));
        values.down = monitor.down();
        values.up = monitor.up();
        values.chart = WidgetFunctions::recentSamples(monitor.history(), Clock::shared().now(), 120);
        // What the quick actions show on: the quick tools that are on, and the
        // pomodoro ("Stop") while a focus session runs.
        for (NotchAction::Action action : NotchAction::allCases()) {
            // Many actions need not be quick tools. For those the optional is empty and the second
            // test is skipped, so the tool is not dereferenced and the action is not listed.
            if (const std::optional<QuickTool::Tool> tool = WidgetFunctions::quickTool(action);
                tool && QuickToolsModel::shared().isOn(*tool))
                values.activeActions.append(NotchAction::rawValue(action));
        }
        values.focusRunning = FocusTimer::shared().isRunning();
        live.setValues(values);
    };
    // Each connection runs the full update, so one monitor pass may run it more than once; the
    // result is the same apart from the time. Battery, speeds, chart and the last clean-up's text
    // have no connection of their own for each value and are read again whenever any of these
    // signals arrives. A new source in the lambda needs a signal here, or its change shows only
    // with the next unrelated one.
    QObject::connect(&dashboard, &DashboardModel::changed, &live, update);
    QObject::connect(&monitor, &SystemMonitor::passApplied, &live, update);
    QObject::connect(&CleanHistory::shared(), &CleanHistory::historyChanged, &live, update);
    QObject::connect(&QuickToolsModel::shared(), &QuickToolsModel::onChanged, &live, update);
    QObject::connect(&FocusTimer::shared(), &FocusTimer::endChanged, &live, update);
    QObject::connect(&monitor, &SystemMonitor::diskFreeChanged, &live, update);
    QObject::connect(&monitor, &SystemMonitor::diskUsedChanged, &live, update);
    QObject::connect(&junk, &JunkModel::scanningChanged, &live, update);
    QObject::connect(&junk, &JunkModel::scannedOnceChanged, &live, update);
    // The advice and the last clean-up are written in the language of the
    // moment: a new language writes them again.
    CoreSettings::language.onChanged(&live, update);
    // Gives the widgets their first values, before any of the signals above has fired.
    update();

    QObject::connect(&live, &WidgetLiveState::opened, &live,
                     [&dashboard, &monitor, &junk, &navigation, &window](const QString &kind) {
                         // Worked out again at the click, so the page or action chosen fits the
                         // present state and not the one the widget was last drawn with.
                         const OverviewFacts facts = widgetFacts(dashboard, monitor);
                         if (kind == QLatin1String("pemmo")) {
                             navigation.navigate(SpaceAdvice::current(facts).page);
                         } else if (kind == QLatin1String("space")) {
                             navigation.navigate(QStringLiteral("diskMap"));
                         } else if (kind == QLatin1String("cleanable")) {
                             navigation.navigate(QStringLiteral("junk"));
                             // A scan is started only if there is none to show and none under way.
                             // Opening the widget again during a scan, or after one, just shows
                             // the page.
                             if (!junk.scannedOnce() && !junk.scanning())
                                 junk.startScan();
                         } else if (kind == QLatin1String("advice") || kind == QLatin1String("overview")) {
                             // Performs the item the widget advises, if there still is one. If it
                             // has been dealt with meanwhile, the overview opens instead.
                             if (const auto item = AttentionRules::widgetAdvice(facts))
                                 dashboard.perform(item->action);
                             else
                                 navigation.navigate(QStringLiteral("dashboard"));
                         } else if (kind == QLatin1String("performance")) {
                             navigation.navigate(QStringLiteral("monitor"));
                         }
                         // Reached for every kind, an unknown one included: that one brings the
                         // window forward and leaves the page as it was. The navigation comes
                         // first, so the window appears with the right page.
                         window.showMainWindow();
                     });
    QObject::connect(&live, &WidgetLiveState::itemPerformed, &live, [&dashboard, &monitor, &window] {
        // The signal carries no item, so it is looked up again. If none is left, only the window
        // is shown.
        if (const auto item = AttentionRules::widgetAdvice(widgetFacts(dashboard, monitor)))
            dashboard.perform(item->action);
        window.showMainWindow();
    });
    QObject::connect(&live, &WidgetLiveState::appDropped, &window, [&window](const QUrl &url) {
        UninstallRequests::shared().openDroppedApps(QList<QUrl>{url});
        window.showMainWindow();
    });
    QObject::connect(&live, &WidgetLiveState::mainWindowRequested, &window, [&window] { window.showMainWindow(); });
    QObject::connect(&live, &WidgetLiveState::quickToolsRefreshRequested, &QuickToolsModel::shared(),
                     [] { QuickToolsModel::shared().refresh(); });
    QObject::connect(&live, &WidgetLiveState::actionRequested, &live,
                     [&live, &junk, &navigation, &window](NotchAction::Action action, int ticket) {
                         // An action may take a while, so the widget's ticket travels with it and
                         // is handed back when the future finishes. That lets several actions run
                         // at once without their ends being mixed up. With the live state as
                         // context, the continuation is dropped if that object goes first.
                         QFuture<void> done = performNotchAction(action, junk, navigation, window);
                         done.then(&live, [&live, ticket] { live.finishAction(ticket); });
                     });
}

// Runs one quick action and returns a future that tells when it is done. The clean-up and the
// checkup return the future of their own work; a toggled tool, the release sheet and the shelf
// return one that is already finished, so the caller can treat them all alike.
QFuture<void> performNotchAction(NotchAction::Action action, JunkModel &junk, Navigation &navigation,
                                 WindowState &window)
{
    // Quick tools are caught before the switch, so an action that maps to a tool never reaches the
    // cases below, even if one is added for it.
    if (const std::optional<QuickTool::Tool> tool = WidgetFunctions::quickTool(action)) {
        QuickToolsModel::shared().toggle(*tool);
        return QtFuture::makeReadyFuture();
    }
    switch (action) {
    case NotchAction::clean:
        return junk.quickClean();
    case NotchAction::release:
        // The notch is collapsed and the window brought forward before the sheet is asked for, so
        // the sheet opens over a visible window.
        NotchController::shared().collapse();
        window.showMainWindow();
        window.setShowRelease(true);
        break;
    case NotchAction::shelf:
        NotchController::shared().showShelf();
        break;
    case NotchAction::checkup:
        NotchController::shared().collapse();
        // The checkup is shown on the overview, so that page is opened before the run starts. The
        // future returned ends with the checkup, not with the opening of the window.
        navigation.navigate(QStringLiteral("dashboard"));
        window.showMainWindow();
        return CheckupModel::shared().run();
    default:
        // The region capture and the focus timer run as the notch runs them.
        return NotchAction::perform(action);
    }
    // Reached only by the cases that end in a break: their work is already done by now.
    return QtFuture::makeReadyFuture();
}

// Gives the status panel its buttons' callbacks and keeps two things in it up to date, each with a
// lambda and signals of its own: the space advice, from the dashboard and the monitor, and the
// update on offer, from the updater.
void connectStatusPanel(DashboardModel &dashboard, SystemMonitor &monitor, Updater &updater, Navigation &navigation,
                        WindowState &window)
{
    // This is a reference to the shared object. Capturing it by reference below binds to that
    // object and not to the local name, so the lambdas stay valid after this function returns.
    StatusPanelLink &link = StatusPanelLink::shared();
    link.link({
        .showMainWindow = [&window] { window.showMainWindow(); },
        .navigate = [&navigation](const QString &page) { navigation.navigate(page); },
        .promptUpdate = [&updater] { updater.setPrompt(true); },
        .quit = [] { QCoreApplication::quit(); },
    });
    const auto advice = [&link, &dashboard, &monitor] {
        const SpaceAdvice advice = SpaceAdvice::current(widgetFacts(dashboard, monitor));
        link.setAdvice(StatusPanelLink::Advice{PemmoMoods::rawValue(advice.mood), advice.title, advice.detail,
                                               advice.warn, advice.page});
    };
    const auto update = [&link, &updater] {
        // Three outcomes are possible: no update clears the offer with nullopt, an update with
        // known details gives its version, and an update without them is still offered, with an
        // empty version text. Only nullopt means that there is nothing to offer.
        if (updater.availableUpdate())
            link.setUpdate(updater.latest() ? updater.latest()->version : QString());
        else
            link.setUpdate(std::nullopt);
    };
    QObject::connect(&dashboard, &DashboardModel::changed, &link, advice);
    QObject::connect(&monitor, &SystemMonitor::diskFreeChanged, &link, advice);
    QObject::connect(&monitor, &SystemMonitor::diskUsedChanged, &link, advice);
    QObject::connect(&updater, &Updater::changed, &link, update);
    // The advice is written in the language of the moment: a new language
    // writes it again (for as long as the monitor it reads lives).
    CoreSettings::language.onChanged(&monitor, advice);
    // Both are pushed once now, so the panel is filled before the first change signal.
    advice();
    update();
}

// Tells the monitor whether its page is really in view in the main window. Page, focus,
// visibility, window state and exposure can each change the answer on their own, so every one of
// them runs the same check again.
void connectMonitorWindow(SystemMonitor &monitor, Navigation &navigation, QWindow &window)
{
    const auto update = [&monitor, &navigation, &window] {
        // All four must hold. A monitor page in a covered or inactive window gives false, and so
        // does an active window that shows another page.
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

// Automatic cleaning changes the free space behind the status object's back; the refresh reads it
// again, and a changed figure then travels on through the status signals.
void connectAutoClean(AutoClean &autoClean, SystemStatus &status)
{
    QObject::connect(&autoClean, &AutoClean::finished, &status, &SystemStatus::refresh);
}

// Gives the free-up plans their host, shows their feedback, and has the disk figures read again
// once files have been offloaded.
void connectFreeUp(FreeUpPlans &plans, ICloudOffloadModel &offload, Navigation &navigation, SystemStatus &status)
{
    plans.setHost(&AppFreeUpHost::shared());
    connectFeedback(plans, Messages::shared(), navigation);
    QObject::connect(&offload, &ICloudOffloadModel::offloaded, &status, &SystemStatus::refresh);
}

// Removed photos free space, so the status is refreshed when the removal finishes, not when it
// starts.
void connectPhotoSlim(PhotoSlimModel &slim, SystemStatus &status)
{
    QObject::connect(&slim, &PhotoSlimModel::removalFinished, &status, &SystemStatus::refresh);
}

// May be called again with the same or another record store. The connections are guarded: one per
// store for the tastes, one per program for the meals. Only the attaching to the history at the
// end runs on every call.
void connectCleanRecords(CleanRecords &records)
{
    // Stores already connected, known by address. Without this set a second call would connect the
    // same store again, and each clean-up would be tasted twice.
    static QSet<CleanRecords *> connected;
    if (!connected.contains(&records)) {
        connected.insert(&records);
        // The connection is direct, so the handler runs in the emitting thread before the signal
        // returns, and both arguments can be taken by reference. The context object's thread does
        // not matter here, so the handler must not rely on it.
        QObject::connect(
            &records, &CleanRecords::recordWritten, &records,
            [](const CleanRecord &record, const QStringList &removedPaths) {
                // A collection never filled before is filled from the earlier
                // clean-ups: this one, already in the history, is tasted now.
                PemmoDex::recordTastes(removedPaths, record.title, record.date, [id = record.id] {
                    // Handed over as a function, so the history need only be loaded if it is
                    // wanted. The present record is taken out by its id: with a, b and c in the
                    // history and c just written, the list is a and b, and c is not counted twice.
                    QList<CleanRecord> earlier = CleanHistory::load();
                    earlier.removeIf([&id](const CleanRecord &r) { return r.id == id; });
                    return earlier;
                });
            },
            Qt::DirectConnection);
        // Connected once for the program: the store is shared by every source.
        static const QMetaObject::Connection meals = QObject::connect(
            &CleanHistory::shared(), &CleanHistory::recordAppended, &CleanHistory::shared(),
            [](const CleanRecord &record) { PemmoMemory::recordMeal(record.bytes); }, Qt::DirectConnection);
        // Only the side effect of the static's first initialisation matters; the connection itself
        // is not used again.
        Q_UNUSED(meals);
    }
    CleanHistory::attachTo(records);
}

// Has each completed checkup noted in the mascot's memory.
void connectCheckup(CheckupModel &checkup)
{
    static QSet<CheckupModel *> connected;
    // A repeated call for the same checkup must do nothing, or one completed run would be recorded
    // once per connection.
    if (connected.contains(&checkup))
        return;
    connected.insert(&checkup);
    QObject::connect(&checkup, &CheckupModel::checkupCompleted, &checkup, [] { PemmoMemory::recordCheckup(); });
}

// Carries out what the assistant asks for: opening a page, running the checkup, showing the
// release sheet, ejecting a drive, opening the feedback sheet. The assistant only emits requests
// and keeps no hold on the objects that fulfil them.
void connectAssistant(AssistantModel &assistant, Navigation &navigation, WindowState &window, CheckupModel &checkup,
                      ExternalDrives &drives)
{
    assistant.setPages(&AppAssistantPages::shared());
    QObject::connect(&assistant, &AssistantModel::navigateRequested, &navigation,
                     [&navigation](const QString &page) { navigation.navigate(page); });
    QObject::connect(&assistant, &AssistantModel::checkupRequested, &checkup, [&navigation, &checkup] {
        // The overview is opened first, so the checkup's progress is in view from its start. The
        // future that run returns is not needed here.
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
            // The first match is ejected and the search ends. The list is read when the request
            // arrives, so a drive unplugged since then finds no match and nothing is ejected.
            if (drive.url == mountPoint) {
                drives.startEject(drive);
                return;
            }
        }
    });
    QObject::connect(&assistant, &AssistantModel::feedbackRequested, &assistant,
                     [] { FeedbackCenter::shared().openSheet(); });
}

// Clears the screen for a capture and restores it afterwards: visible main windows are remembered
// and hidden when it starts, then put back in place when it ends, with the screenshots page open.
void connectCapture(CaptureStudio &studio, Navigation &navigation, WindowState &window)
{
    // Where each window that stepped aside was: shown again, a window is
    // placed anew by the window manager unless its place is given.
    auto places = std::make_shared<QList<std::pair<QPointer<QWindow>, QPoint>>>();
    QObject::connect(&studio, &CaptureStudio::captureStarting, &studio, [places] {
        NotchController::shared().collapse();
        // Leftovers of an earlier capture must not be restored with this one, so the list is
        // emptied before it is filled. Both lambdas share it through the shared pointer, which
        // keeps it alive as long as either connection exists.
        places->clear();
        for (QWindow *top : QGuiApplication::topLevelWindows())
            if (top->objectName().contains(QLatin1String("main")) && top->isVisible()) {
                // The position is read before the window is hidden, while the frame still has its
                // place on the screen. It includes the frame, and so matches the setFramePosition
                // call at the end.
                places->append({top, top->framePosition()});
                top->hide();
            }
    });
    QObject::connect(&studio, &CaptureStudio::captureEnded, &studio, [&navigation, &window, places] {
        // A window may be destroyed during the capture; its QPointer is then null and the entry is
        // skipped. The place is set before the window is shown, so that it does not appear
        // elsewhere first.
        for (const auto &[top, place] : std::as_const(*places))
            if (top)
                top->setFramePosition(place);
        places->clear();
        // Runs even if no window had been hidden, so a capture started without the main window
        // ends with it open on the screenshots page.
        window.showMainWindow();
        navigation.navigate(QStringLiteral("screenshots"));
    });
}

// Makes the connections between the shared instances. It can be called any number of times; only
// the first call has an effect.
void connectShared()
{
    // The initialiser of a static local runs once, also when several threads arrive together, so
    // nothing gets connected twice. Code called from inside it must not call connectShared again,
    // as entering the same initialisation recursively is undefined. The names below are references
    // to shared objects, so lambdas that capture them by reference remain valid after it ends.
    static const bool connected = [] {
        Messages &messages = Messages::shared();
        Navigation &navigation = Navigation::shared();
        SystemStatus &status = SystemStatus::shared();
        CleaningPages &cleaning = CleaningPages::shared();
        StoragePages &storage = StoragePages::shared();
        AppsPages &apps = AppsPages::shared();
        PhotosPages &photos = PhotosPages::shared();
        // What every page tells the user.
        connectFeedback(*cleaning.junk(), messages, navigation);
        connectFeedback(*SettingsSections::shared(), messages, navigation);
        // The pages the settings' sections name and open.
        SettingsSections &sections = *SettingsSections::shared();
        PageCatalogue &pages = *PageCatalogue::shared();
        // The titles are set now and again whenever the catalogue changes them, so the sections do
        // not keep names that are out of date.
        sections.setPageTitles(pages.titles());
        QObject::connect(&pages, &PageCatalogue::titlesChanged, &sections,
                         [&sections, &pages] { sections.setPageTitles(pages.titles()); });
        QObject::connect(&sections, &SettingsSections::pageRequested, &navigation,
                         [&navigation](const QString &name) { navigation.navigate(name); });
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
        connectFeedback(*photos.similar(), messages, navigation);
        connectFeedback(*photos.slim(), messages, navigation);
        // The busy-apps sheet's unload toasts.
        connectFeedback(LocalModels::shared(), messages, navigation);
        connectFeedback(ReleaseSheet::shared(), messages, navigation);
        // The quick tools' messages, from every surface that runs them.
        connectFeedback(QuickToolsModel::shared(), messages, navigation);
        connectFeedback(CleaningMode::shared(), messages, navigation);
        connectFeedback(ClipboardHistory::shared(), messages, navigation);
        QObject::connect(&MonitorPages::shared(), &MonitorPages::releaseRequested, &WindowState::shared(),
                         [] { WindowState::shared().setShowRelease(true); });
        // The troubleshooter reads the monitor and the space ledger; its
        // buttons open pages and the free-up sheet.
        DiagnosisSources::install(&AppDiagnosisSources::shared());
        // The maintenance page's speed test is the monitor's.
        SpeedCheck::install([]() -> std::optional<SpeedCheck::Reading> {
            // A test without a result is passed on as nullopt, not as a reading of zeros. The
            // reading is filled by position, so the order of the values must follow the order of
            // its fields.
            const std::optional<SpeedTest::Result> result = SpeedTest::run();
            if (!result)
                return std::nullopt;
            return SpeedCheck::Reading{result->download, result->upload, result->latency, result->rpm,
                                       result->interface};
        });
        connectFeedback(*CarePages::shared().diagnose(), messages, navigation);
        QObject::connect(CarePages::shared().diagnose(), &DiagnoseModel::releaseRequested, &WindowState::shared(),
                         [] { WindowState::shared().setShowRelease(true); });
        // The other links between pages and the window.
        connectOverview(DashboardModel::shared(), navigation, status, WindowState::shared());
        // The dashboard's toasts go straight to the messages, without passing through the
        // feedback's choice between page and message.
        QObject::connect(&DashboardModel::shared(), &DashboardModel::toastRequested, &messages,
                         [](const Toast &toast) { Messages::shared().setToast(toast); });
        connectUninstaller(*apps.uninstaller());
        connectSlimmer(*cleaning.slimmer(), *apps.uninstaller());
        connectPhotoSlim(*photos.slim(), status);
        connectInstalledApps();
        connectDiskAlert(SystemMonitor::shared());
        connectMacStatus(MacStatus::shared());
        // The notch's state is dereferenced here, so the controller must already have one when the
        // wiring runs.
        connectMonitor(SystemMonitor::shared(), PowerManager::shared(), *NotchController::shared().state());
        // The panel's view reads the battery and the disk from the monitor,
        // and the clean-up's phase and progress from the junk model.
        QObject::connect(&NotchController::shared(), &NotchController::panelViewCreated, &SystemMonitor::shared(),
                         [junk = cleaning.junk()] {
                             // The properties are set when the view is created, so this connection
                             // has to be in place before the view is made. The pointers are cast
                             // to QObject because the variant then holds a type that QML can read
                             // without further registration.
                             if (QObject *view = NotchController::shared().panelView()) {
                                 view->setProperty(
                                     "monitor", QVariant::fromValue(static_cast<QObject *>(&SystemMonitor::shared())));
                                 view->setProperty("junk", QVariant::fromValue(static_cast<QObject *>(junk)));
                             }
                         });
        // A clean-up shows its progress in the collapsed notch: the panel's
        // view is made for it if nothing made it before.
        for (auto signal : {&JunkModel::cleaningChanged, &JunkModel::quickCleaningChanged})
            QObject::connect(cleaning.junk(), signal, &NotchController::shared(), [junk = cleaning.junk()] {
                // Both signals fire at the end of a clean-up as well as at its start. The test
                // lets only a running one make the view.
                if (junk->cleaning() || junk->quickCleaning())
                    NotchController::shared().makeView();
            });
        // The notch's quick actions, tools page and shelf reach the other
        // features through the program's host; the panel lists the loaded
        // local models.
        NotchActionHost::install(&AppNotchActionHost::shared());
        QObject::connect(&NotchController::shared(), &NotchController::panelViewCreated, &LocalModels::shared(), [] {
            if (QObject *view = NotchController::shared().panelView())
                view->setProperty("localModels", QVariant::fromValue(static_cast<QObject *>(&LocalModels::shared())));
        });
        // What plays is not read while the screen is locked or the screen saver
        // has the displays: the nearest this desktop tells of sleeping screens.
        QObject::connect(&platform::ScreenLockWatch::shared(), &platform::ScreenLockWatch::lockChanged,
                         &NotchMedia::shared(), &NotchMedia::setScreensAsleep);
        // The own-energy section lists what keeps working in the background.
        ResidentFeatures::install(appResidentFeatures);
        // The workbench reads and feeds the notch's File Shelf.
        FileShelfLink::shared().link({
            .urls =
                [] {
                    // The list is built anew on each call, so the workbench gets the URLs as they
                    // are at that moment and holds no reference into the shelf.
                    QList<QUrl> urls;
                    for (const FileShelf::Entry &entry : FileShelf::shared().entries())
                        urls << entry.url;
                    return urls;
                },
            .add = [](const QList<QUrl> &urls) { NotchController::shared().addToShelf(urls); },
        });
        // The count is pushed once for entries already on the shelf and then on every change of
        // them.
        FileShelfLink::shared().setCount(FileShelf::shared().count());
        QObject::connect(&FileShelf::shared(), &FileShelf::entriesChanged, &FileShelfLink::shared(),
                         [] { FileShelfLink::shared().setCount(FileShelf::shared().count()); });
        // The panel shows the first loaded local model: read them again when it opens.
        QObject::connect(&NotchController::shared(), &NotchController::opened, &LocalModels::shared(),
                         [] { LocalModels::shared().refresh(); });
        connectMonitorWidgets(SystemMonitor::shared(), DesktopWidgetController::shared());
        // Comes after connectOverview, which has already put the disk, memory and access state
        // into the dashboard, so the widgets' first values are built on those.
        connectWidgetState(WidgetLiveState::shared(), DashboardModel::shared(), SystemMonitor::shared(),
                           *cleaning.junk(), navigation, WindowState::shared());
        // The widgets' post-clean badge and pulse.
        WidgetLiveState::shared().setFeedback(messages.cleanupFeedbackVariant());
        QObject::connect(&messages, &Messages::cleanupFeedbackChanged, &WidgetLiveState::shared(),
                         [&messages] { WidgetLiveState::shared().setFeedback(messages.cleanupFeedbackVariant()); });
        // The notch's system page shows the same feedback under its disk ring.
        const auto notchFeedback = [&messages] {
            // The panel's view may not exist yet. Nothing is set then, and the same lambda runs
            // again when the view is created, so feedback given before that still reaches it.
            if (QObject *view = NotchController::shared().panelView())
                view->setProperty("cleanupFeedback", messages.cleanupFeedbackVariant());
        };
        QObject::connect(&NotchController::shared(), &NotchController::panelViewCreated, &messages, notchFeedback);
        QObject::connect(&messages, &Messages::cleanupFeedbackChanged, &messages, notchFeedback);
        connectMascotMachine(SystemMonitor::shared(), PemmoMachine::shared());
        // The tray's status panel: the space advice, an update to offer, and
        // its buttons' pages and window.
        connectStatusPanel(DashboardModel::shared(), SystemMonitor::shared(), Updater::shared(), navigation,
                           WindowState::shared());
        // What the mascot was fed, and the applications dropped on it.
        connectFeedback(PemmoFeastReports::shared(), messages, navigation);
        QObject::connect(&PemmoFeastReports::shared(), &PemmoFeastReports::appsDropped, &navigation,
                         [](const QList<QUrl> &apps) { UninstallRequests::shared().openDroppedApps(apps); });
        connectFreeUp(FreeUpPlans::shared(), ICloudOffloadModel::shared(), navigation, status);
        connectCheckup(CheckupModel::shared());
        connectCapture(CaptureStudio::shared(), navigation, WindowState::shared());
        // The assistant works on the same shared checkup that connectCheckup has just been given,
        // so a run it asks for is recorded like any other.
        connectAssistant(AssistantModel::shared(), Navigation::shared(), WindowState::shared(), CheckupModel::shared(),
                         ExternalDrives::shared());
        // The live replies read the real services.
        AssistantModel::shared().setLive(&AppAssistantLive::shared());
        // The Overview's "Free up" tile asks the assistant.
        QObject::connect(&DashboardModel::shared(), &DashboardModel::askRequested, &AssistantModel::shared(),
                         &AssistantModel::send);
        // The value has no meaning of its own; the static only needs something to hold so that the
        // lambda runs once.
        return true;
    }();
    Q_UNUSED(connected);
}

} // namespace ShellWiring
