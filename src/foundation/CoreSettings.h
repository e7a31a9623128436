#pragma once

#include "foundation/Setting.h"

// Preferences that many parts of the program read: the language, safe mode,
// the simple mode, the user's excluded paths, the network switches, the delete mode and the
// measurement budget.
namespace CoreSettings {

// "system", "zh" or "en" as chosen in the settings.
inline const Setting<QString> language{"language", QStringLiteral("system")};
// Pauses the background features; set by the crash guard after repeated crashes.
inline const Setting<bool> safeMode{"safeMode", false};
// The user's excluded paths, as entered.
inline const Setting<QStringList> whitelist{"whitelist", {}};
// Every feature that goes online checks this switch when it runs.
inline const Setting<bool> networkFeatures{"networkFeatures", true};
inline const Setting<bool> anonymousStats{"anonymousStats", true};
// The raw delete mode ("trash" or "permanent"); DeleteMode reads it with its fallback.
inline const Setting<QString> deleteMode{"deleteMode", QStringLiteral("trash")};
// How many folder walks may run at once: 2, 4 or 6 (anything else counts as 4).
inline const Setting<int> scanIOConcurrency{"scanIOConcurrency", 4};
// The simple mode: fewer pages, a quieter mascot.
inline const Setting<bool> simpleMode{"simpleMode", false};
// Whether the user went through the permissions sheet once.
inline const Setting<bool> permissionsOnboarded{"permissionsOnboarded", false};

} // namespace CoreSettings
