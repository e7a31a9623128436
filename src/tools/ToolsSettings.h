#pragma once

#include "foundation/Setting.h"
#include "tools/SnapTrigger.h"

// The desktop tools' preferences.
namespace ToolsSettings {

// The key held down to snap windows; `fn` when unset or unknown.
inline const ChoiceSetting<SnapTrigger> windowSnapTrigger{"windowSnapTrigger", SnapTrigger::fn};

} // namespace ToolsSettings
