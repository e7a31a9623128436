#pragma once

#include "foundation/Setting.h"

// The security check, the change guard and the watch for applications that
// leave things behind.
namespace SecuritySettings {

// Whether the change guard looks for changes (safe mode does not stop it).
inline const Setting<bool> changeGuardEnabled{"changeGuardEnabled", true};
// When the security check last ran.
inline const Setting<QDateTime> securityLastCheck{"securityLastCheck", QDateTime()};

// Whether the application watcher runs (and offers leftover alerts).
inline const Setting<bool> watchUninstalls{"watchUninstalls", true};

} // namespace SecuritySettings
