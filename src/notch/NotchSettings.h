#pragma once

#include "foundation/Setting.h"

namespace NotchSettings {

// Whether the notch panel shows.
inline const Setting<bool> notchEnabled{"notchEnabled", true};

} // namespace NotchSettings
