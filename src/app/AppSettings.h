#pragma once

#include "cleaning/CleaningSettings.h"
#include "foundation/Setting.h"
#include "overview/OverviewSettings.h"
#include "product/UpdaterSettings.h"

// The preferences of the application's shell: the window, the launch, the
// updater and the alerts the application itself raises.
namespace AppSettings {

// The settings tab shown last, as its raw value.
inline const Setting<QString> settingsTab{"settingsTab", QStringLiteral("general")};
inline const Setting<bool> sidebarCompact{"sidebarCompact", false};
inline const Setting<bool> toolboxMoreExpanded{"toolboxMoreExpanded", false};
// A start at login keeps the window hidden.
inline const Setting<bool> silentLoginLaunch{"silentLoginLaunch", true};

// The updater's switches: the product module's settings.
inline const Setting<bool> &autoUpdateCheck = UpdaterSettings::autoUpdateCheck;
inline const Setting<bool> &autoUpdateDownload = UpdaterSettings::autoUpdateDownload;

// The low-disk alert (its switch is the cleaning module's, beside the
// scheduled clean-up) and when it was last shown.
inline const Setting<bool> &diskAlertEnabled = CleaningSettings::diskAlertEnabled;
inline const Setting<QDateTime> lastDiskAlert{"lastDiskAlert", {}};
// The assistant's on-device classifier: the overview module's setting.
inline const Setting<bool> &onDeviceModel = OverviewSettings::onDeviceModel;

} // namespace AppSettings
