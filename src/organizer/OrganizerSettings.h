#pragma once

#include "foundation/Setting.h"

// The folder organizer's own preferences.
namespace OrganizerSettings {

// Whether screenshots on the Desktop are filed away every half hour.
inline const Setting<bool> autoVeskScreenshots{"autoVeskScreenshots", false};

} // namespace OrganizerSettings
