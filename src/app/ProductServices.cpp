#include "app/ProductServices.h"

#include "cleaning/AutoClean.h"

LaunchServices ProductServices::launchServices()
{
    return LaunchServices{
        .power = m_power,
        .systemMonitor = m_systemMonitor,
        .statusBar = m_statusBar,
        .notifier = m_notifier,
        .notch = m_notch,
        .hotkeys = m_hotkeys,
        .pemmoRhythm = m_pemmoRhythm,
        .lidAwake = m_lidAwake,
        .clipboardHistory = m_clipboardHistory,
        .spaceLedger = m_spaceLedger,
        .windowSnap = m_windowSnap,
        .lidDepth = m_lidDepth,
        .headGuard = m_headGuard,
        .menuBar = m_menuBar,
        .desktopWidgets = m_desktopWidgets,
        .brandFont = m_brandFont,
        .fileWorkbench = m_fileWorkbench,
        .captureStudio = m_captureStudio,
        .changeGuard = m_changeGuard,
        .appWatcher = m_appWatcher,
        .externalDrives = m_externalDrives,
        .agenda = m_agenda,
        .updater = m_updater,
        .telemetry = m_telemetry,
        .weeklyDigest = m_weeklyDigest,
        .batteryCare = m_batteryCare,
        .screenshotAutoVesk = m_screenshotAutoVesk,
        .autoClean = m_autoClean,
    };
}

SettingsServices ProductServices::settingsServices()
{
    return SettingsServices{
        .statusBar = m_statusBar,
        .notch = m_notch,
        .appWatcher = m_appWatcher,
        .windowSnap = m_windowSnap,
        .lidDepth = m_lidDepth,
        .headGuard = m_headGuard,
        .desktopWidgets = m_desktopWidgets,
        .pemmoRhythm = m_pemmoRhythm,
        .updater = m_updater,
        .autoClean = m_autoClean,
        .runAutoClean = [this] { return m_autoClean.autoClean().run(); },
    };
}
