#pragma once

#include "foundation/Setting.h"

#include <QDateTime>

// The self-update's switches and what it remembers across launches.
namespace UpdaterSettings {

// Automatic checks at launch and every six hours.
inline const Setting<bool> autoUpdateCheck{"autoUpdateCheck", true};
// Prepare a newer build in the background.
inline const Setting<bool> autoUpdateDownload{"autoUpdateDownload", true};
// The build the user chose to skip.
inline const Setting<QString> updateSkippedBuild{"updateSkippedBuild", {}};
// The time of the last successful check.
inline const Setting<QDateTime> updateLastChecked{"updateLastChecked", {}};

} // namespace UpdaterSettings
