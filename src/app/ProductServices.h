#pragma once

#include "app/AppWatcherService.h"
#include "app/AutoCleanService.h"
#include "app/BrandFontService.h"
#include "app/ExternalDrivesService.h"
#include "app/HotkeysService.h"
#include "app/LaunchServices.h"
#include "app/NotchService.h"
#include "app/NotifierService.h"
#include "app/PlannedServices.h"
#include "app/PowerService.h"
#include "app/SettingsServices.h"
#include "app/SpaceLedgerService.h"
#include "app/SystemMonitorService.h"
#include "app/TelemetryService.h"
#include "app/UpdaterService.h"

// The program's long-lived services, one object of its own type each. The
// application delegate starts and stops them through launchServices(); the
// router and the housekeeping reach the few with more to do by type.
class ProductServices
{
public:
    LaunchServices launchServices();
    // The ones the settings page switches.
    SettingsServices settingsServices();

    NotchService &notch() { return m_notch; }
    UpdaterService &updater() { return m_updater; }
    AutoCleanService &autoClean() { return m_autoClean; }
    HotkeysService &hotkeys() { return m_hotkeys; }

private:
    PowerService m_power;
    SystemMonitorService m_systemMonitor;
    StatusBarService m_statusBar;
    NotifierService m_notifier;
    NotchService m_notch;
    HotkeysService m_hotkeys;
    PemmoRhythmService m_pemmoRhythm;
    LidAwakeService m_lidAwake;
    ClipboardHistoryService m_clipboardHistory;
    SpaceLedgerService m_spaceLedger;
    WindowSnapService m_windowSnap;
    LidDepthService m_lidDepth;
    HeadGuardService m_headGuard;
    MenuBarManagerService m_menuBar;
    DesktopWidgetsService m_desktopWidgets;
    BrandFontService m_brandFont;
    FileWorkbenchService m_fileWorkbench;
    CaptureStudioService m_captureStudio;
    ChangeGuardService m_changeGuard;
    AppWatcherService m_appWatcher;
    ExternalDrivesService m_externalDrives;
    AgendaService m_agenda;
    UpdaterService m_updater;
    TelemetryService m_telemetry;
    WeeklyDigestService m_weeklyDigest;
    BatteryCareService m_batteryCare;
    ScreenshotAutoVeskService m_screenshotAutoVesk;
    AutoCleanService m_autoClean;
};
