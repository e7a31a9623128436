#pragma once

#include "foundation/Setting.h"

// The mascot's preferences: how often it talks (0 to 2), its sayings, its
// company beside the pages, its look by the time of day.
namespace MascotSettings {

inline const Setting<int> pemmoChatty{"pemmoChatty", 1};
inline const Setting<bool> pemmoWisdom{"pemmoWisdom", true};
inline const Setting<bool> pemmoCompanion{"pemmoCompanion", true};
inline const Setting<bool> pemmoLookByTime{"pemmoLookByTime", true};

} // namespace MascotSettings
