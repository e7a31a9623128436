#pragma once

#include "foundation/Setting.h"

namespace PowerSettings {

// How the user wants the program to pace itself: "auto" follows the power
// source, the low-power mode and the heat; "saver" always saves power;
// "full" works at full pace unless the machine runs hot. Any other value
// counts as "auto".
inline const Setting<QString> powerPreference{"powerPreference", QStringLiteral("auto")};

} // namespace PowerSettings
