#pragma once

#include "foundation/PlannedService.h"

// The services whose subsystems are not built yet, each its own type with a
// place in the launch order (registerPlanned) and a start and stop that do
// nothing. What each will do when it arrives:

// Installs the menu bar item (behind the "menuBarEnabled" switch).
using StatusBarService = PlannedService<"StatusBarController">;
using ClipboardHistoryService = PlannedService<"ClipboardHistory">;
using WindowSnapService = PlannedService<"WindowSnap">;
using LidDepthService = PlannedService<"LidDepth">;
using HeadGuardService = PlannedService<"HeadGuard">;
using MenuBarManagerService = PlannedService<"MenuBarManager">;
// Stop: removes the file workbench's temporary folders.
using FileWorkbenchService = PlannedService<"FileWorkbench">;
// Stop: removes the capture studio's temporary exports.
using CaptureStudioService = PlannedService<"CaptureStudio">;
// Watches protected places for changes; stop ends the watch.
using ChangeGuardService = PlannedService<"ChangeGuard">;
using AgendaService = PlannedService<"Agenda">;
using BatteryCareService = PlannedService<"BatteryCareMonitor">;
