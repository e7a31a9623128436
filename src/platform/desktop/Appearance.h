#pragma once

namespace platform {

// How the desktop wants windows drawn: a dark appearance, and whether motion
// should be reduced for accessibility.
bool prefersDarkAppearance();
bool prefersReducedMotion();

// Tests fix the answers; clearing returns to asking the desktop.
void setAppearanceOverride(bool dark, bool reducedMotion);
void clearAppearanceOverride();

} // namespace platform
