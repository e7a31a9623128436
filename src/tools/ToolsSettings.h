#pragma once

#include "foundation/Setting.h"
#include "tools/ClipboardRules.h"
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

// The clipboard history: recording on or off, pasting after a choice, the
// count of unpinned entries kept, how eagerly it records, the image budget in
// MB and the days an entry is kept (the last two read through ClipboardRules).
inline const Setting<bool> clipboardEnabled{"clipboardEnabled", false};
inline const Setting<bool> clipboardAutoPaste{"clipboardAutoPaste", true};
inline const Setting<int> clipboardLimit{"clipboardLimit", 200};
inline const ChoiceSetting<ClipboardRecordingMode> clipboardRecordingMode{"clipboardRecordingMode",
                                                                          ClipboardRecordingMode::economical};
inline const Setting<qint64> clipboardImageBudgetMB{"clipboardImageBudgetMB", 128};
inline const Setting<qint64> clipboardRetentionDays{"clipboardRetentionDays", 30};

} // namespace ToolsSettings
