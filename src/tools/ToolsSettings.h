#pragma once

#include "foundation/Setting.h"
#include "tools/SnapTrigger.h"

// The desktop tools' preferences.
namespace ToolsSettings {

// Window snapping's switch; absent or not a truth value: off.
inline const Setting<bool> windowSnapEnabled{"windowSnapEnabled", false};
// The key held down to snap windows; `fn` when unset or unknown.
inline const ChoiceSetting<SnapTrigger> windowSnapTrigger{"windowSnapTrigger", SnapTrigger::fn};

// An older installation turned a system-wide sleep override on and may have
// left it so. This program only reads and clears it.
inline const Setting<bool> lidAwakeByVesk{"lidAwakeByVesk", false};

} // namespace ToolsSettings
