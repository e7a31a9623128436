#pragma once

#include "foundation/Setting.h"

// The watch for applications that leave things behind.
namespace SecuritySettings {

// Whether the application watcher runs (and offers leftover alerts).
inline const Setting<bool> watchUninstalls{"watchUninstalls", true};

} // namespace SecuritySettings
