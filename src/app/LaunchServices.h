#pragma once

class Service;

// Every long-lived service the launch sequence starts, one named member each,
// so that a service left out is a build error. The application delegate puts
// them in launch order; the program hands in its own (ProductServices) and
// tests hand in recording ones.
struct LaunchServices
{
    // Stage 1: at once.
    Service &power;
    Service &systemMonitor;
    Service &statusBar;
    Service &notifier;
    Service &notch;
    Service &hotkeys;
    Service &pemmoRhythm;
    Service &lidAwake;
    // Stage 2: 0.9 s later.
    Service &clipboardHistory;
    Service &spaceLedger;
    Service &windowSnap;
    Service &lidDepth;
    Service &headGuard;
    Service &menuBar;
    Service &desktopWidgets;
    Service &brandFont;
    // Stage 3: on the next turn of the event loop.
    Service &fileWorkbench;
    Service &captureStudio;
    Service &changeGuard;
    Service &appWatcher;
    Service &externalDrives;
    Service &agenda;
    // Stage 4: on the turn after.
    Service &updater;
    Service &telemetry;
    Service &weeklyDigest;
    Service &batteryCare;
    Service &screenshotAutoVesk;
    Service &autoClean;
};
