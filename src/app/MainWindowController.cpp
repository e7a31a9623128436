/*
 * Backs the main window's QML bindings and passes user actions on to navigation, window state,
 * system status and the workbench. Preferences are not cached: setters write to the settings
 * store, and its change notice returns through defaultsChanged, which picks the signal to emit.
 * What is showing is worked out from Navigation on request, and Navigation's two signals are
 * merged into visiblePageChanged. setWindow has to run before appeared, because the window opener
 * captures the pointer held at that moment.
 */
#include "app/MainWindowController.h"

#include "app/AppSettings.h"
#include "app/Navigation.h"
#include "app/UninstallRequests.h"
#include "app/WindowState.h"
#include "design/DesignSettings.h"
#include "design/Haptics.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "mascot/MascotSettings.h"
#include "monitor/SystemStatus.h"
#include "tools/FileWorkbench.h"

#include <QQuickWindow>

MainWindowController::MainWindowController(QObject *parent)
    : MainWindowController(Navigation::shared(), WindowState::shared(), SystemStatus::shared(), FileWorkbench::shared(),
                           parent)
{
}

// The four objects are kept by reference, so they must outlive the controller. The default drop
// handler looks up the shared uninstaller only when a drop arrives.
MainWindowController::MainWindowController(Navigation &navigation, WindowState &windowState, SystemStatus &status,
                                           FileWorkbench &workbench, QObject *parent)
    : QObject(parent)
    , m_navigation(navigation)
    , m_windowState(windowState)
    , m_status(status)
    , m_workbench(workbench)
    , m_droppedApps([](const QList<QUrl> &urls) { UninstallRequests::shared().openDroppedApps(urls); })
{
    connect(&Defaults::shared(), &Defaults::changed, this, &MainWindowController::defaultsChanged);
    connect(&m_navigation, &Navigation::pageChanged, this, &MainWindowController::visiblePageChanged);
    connect(&m_navigation, &Navigation::tabsChanged, this, &MainWindowController::visiblePageChanged);
    // A light tick on every page change; two changes in one update tick once.
    connect(&m_navigation, &Navigation::pageChanged, this, [] { Haptics::shared()->tap(); });
    connect(&m_navigation, &Navigation::tabsChanged, this, [] { Haptics::shared()->tap(); });
}

QString MainWindowController::identity() const
{
    // The parts are joined without separators: a text scale of 1.1 with simple mode on ends the
    // string in "1.1true". It serves for comparing, not for splitting back.
    return CoreSettings::language.get() + DesignSettings::theme.get() + QString::number(DesignSettings::textScale.get())
           + (simpleMode() ? QStringLiteral("true") : QStringLiteral("false"));
}

QString MainWindowController::windowTitle()
{
    return Lang::pick(QStringLiteral("Pemmo · Pemmo"), QStringLiteral("Pemmo"));
}

bool MainWindowController::compact()
{
    return AppSettings::sidebarCompact.get();
}

void MainWindowController::setCompact(bool value)
{
    // Emits nothing itself; compactChanged follows when the store reports the key to
    // defaultsChanged.
    AppSettings::sidebarCompact.set(value);
}

void MainWindowController::toggleSidebar()
{
    setCompact(!compact());
}

bool MainWindowController::simpleMode()
{
    return CoreSettings::simpleMode.get();
}

bool MainWindowController::companion()
{
    return MascotSettings::pemmoCompanion.get();
}

void MainWindowController::setColumns(Columns value)
{
    if (value == DetailOnly) {
        // The sidebar is never hidden: it folds to icons.
        setCompact(true);
        emit columnsChanged(); // tell the view its value did not take
        return;
    }
    if (m_columns == value)
        return;
    m_columns = value;
    emit columnsChanged();
}

bool MainWindowController::workbenchShowing() const
{
    // With no remembered child the lookup falls back to Page::system, so the toolbox overview
    // answers false.
    return m_navigation.page() == Page::system
           && m_navigation.tabs().value(Page::system, Page::system) == Page::workbench;
}

bool MainWindowController::uninstallerShowing() const
{
    return m_navigation.page() == Page::apps && m_navigation.visibleAppsPage() == Page::uninstaller;
}

void MainWindowController::setSidebarWidth(double value)
{
    // A relative comparison, so rounding noise such as 240 against 240.0000000000001 emits
    // nothing, while a first real width always differs from the initial 0.
    if (qFuzzyCompare(m_sidebarWidth, value))
        return;
    m_sidebarWidth = value;
    emit sidebarWidthChanged();
}

void MainWindowController::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    // Not owned: the QPointer turns null when the window is destroyed.
    m_window = window;
    emit windowChanged();
}

void MainWindowController::togglePalette()
{
    m_windowState.setPaletteOpen(!m_windowState.paletteOpen());
}

void MainWindowController::openPage(const QString &pageID)
{
    // An unknown pageID is ignored by Navigation, but the window still comes forward.
    m_windowState.showMainWindow();
    m_navigation.navigate(pageID);
}

void MainWindowController::appeared()
{
    // The opener holds its own guarded pointer instead of `this`, so it does nothing once the
    // window is gone. A later setWindow does not reach it until appeared runs again.
    QPointer<QQuickWindow> window = m_window;
    m_windowState.setOpenMainWindow([window] {
        if (!window)
            return;
        window->show();
        window->raise();
        window->requestActivate();
    });
    if (!CoreSettings::permissionsOnboarded.get())
        m_windowState.setShowPermissions(true);
}

void MainWindowController::permissionsDone()
{
    m_windowState.setShowPermissions(false);
    m_status.refresh();
}

bool MainWindowController::handleDrop(const QList<QUrl> &urls)
{
    // Tested before the empty check, so on the workbench page even an empty list is passed on and
    // answered as taken.
    if (workbenchShowing()) {
        m_workbench.addInputs(urls);
        return true;
    }
    if (urls.isEmpty())
        return false;
    // Only the first item counts; anything but an application is dropped by
    // the uninstaller's review without a message.
    const QUrl first = urls.first();
    // A first item that is not a local file, or an empty handler, forwards nothing, yet the drop
    // still counts as taken. Calling an empty std::function would throw.
    if (first.isLocalFile() && m_droppedApps)
        m_droppedApps({first});
    return true;
}

void MainWindowController::defaultsChanged(const QString &key)
{
    if (AppSettings::sidebarCompact.is(key))
        emit compactChanged();
    else if (CoreSettings::simpleMode.is(key)) {
        // Simple mode is both a property of its own and the last part of identity(), so one change
        // needs both signals.
        emit simpleModeChanged();
        emit identityChanged();
    } else if (MascotSettings::pemmoCompanion.is(key))
        emit companionChanged();
    else if (isAnyOf(key, DesignSettings::theme, DesignSettings::textScale, CoreSettings::language))
        emit identityChanged();
}

#include "moc_MainWindowController.cpp"
