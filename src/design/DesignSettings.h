#pragma once

#include "foundation/Setting.h"

// The look of the program: theme, effects and the size of text.
namespace DesignSettings {

// The theme's raw value; Theme reads it with its fallback.
inline const Setting<QString> theme{"theme", QStringLiteral("auto")};
inline const Setting<bool> reducedEffects{"reducedEffects", false};
// 1.0 to 1.4; TextScale keeps the value inside that range.
inline const Setting<double> textScale{"textScale", 1.0};

} // namespace DesignSettings
