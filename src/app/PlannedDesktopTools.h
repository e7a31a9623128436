#pragma once

#include "tools/QuickTool.h"

// Desktop tools whose subsystem is not built yet, as the global shortcuts
// and the quick search call them. Each does nothing until its subsystem arrives.
struct PlannedDesktopTools
{
    // Shows or hides the clipboard history panel.
    static void toggleClipboardPanel() {}
    // Starts the cleaning overlay in its keyboard mode.
    static void startKeyboardCleaning() {}
    // Locks the screen.
    static void lockScreen() {}
    // Runs the interactive region capture.
    static void captureRegion() {}
    // Performs a quick tool: flips a switch or runs an action once.
    static void toggleQuickTool(QuickTool::Tool) {}
};
