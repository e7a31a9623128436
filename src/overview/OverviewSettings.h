#pragma once

#include "foundation/Setting.h"

// The overview's, the journal's and the care report's own preferences.
namespace OverviewSettings {

// The Monday digest of the week; anything but a boolean reads as on.
inline const Setting<bool> weeklyDigest{"weeklyDigest", true};
// When the last digest was posted; anything but a date reads as never.
inline const Setting<QDateTime> weeklyDigestLast{"weeklyDigestLast", QDateTime()};

// Whether the assistant may ask the on-device language model about a
// question its keyword rules cannot place.
inline const Setting<bool> onDeviceModel{"onDeviceModel", true};

} // namespace OverviewSettings
