#pragma once

#include "foundation/Setting.h"

namespace NotchSettings {

// Whether the notch panel shows.
inline const Setting<bool> notchEnabled{"notchEnabled", true};
// Milliseconds the pointer rests on the hot zone before the panel opens:
// 150, 300 or 500 (anything else counts as 300).
inline const Setting<int> notchHoverDelay{"notchHoverDelay", 300};
// Whether hovering opens the compact preview instead of the full panel.
inline const Setting<bool> notchHoverPreview{"notchHoverPreview", false};
// The older, smaller panel layout.
inline const Setting<bool> notchClassicLayout{"notchClassicLayout", false};
// The open panel drawn as frosted glass.
inline const Setting<bool> notchGlassV2{"notchGlassV2", false};
// The page the panel showed last (a page name).
inline const Setting<QString> notchLastPage{"notchLastPage", QStringLiteral("home")};

} // namespace NotchSettings
