#pragma once

#include "foundation/Setting.h"

#include <QStringList>

// The icon manager: whether it runs, what a click on its arrow does, when
// shown icons tuck themselves away again, and the order of the tray's icons
// that it keeps itself.
namespace MenuBarIconSettings {

inline const Setting<bool> menuBarManagerEnabled{"menuBarManagerEnabled", false};
// Seconds; 0 or less: never.
inline const Setting<int> menuBarAutoCollapse{"menuBarAutoCollapse", 10};
inline const Setting<bool> menuBarRevealDrawer{"menuBarRevealDrawer", true};
// The icons' keys left to right with the two dividers among them (see
// StatusBarHost).
inline const Setting<QStringList> menuBarIconOrder{"menuBarIconOrder", {}};

} // namespace MenuBarIconSettings
