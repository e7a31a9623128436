#pragma once

#include "foundation/Toast.h"
#include "tools/QuickTool.h"

// What the quick tools tell the user, each a message whose texts are made in
// the language of the moment it is shown.
namespace QuickToolMessages {

// A script against another application did not run.
Toast permissionNeeded();
// The tool has nothing to switch on this system.
Toast notAvailable(QuickTool::Tool tool);
// The Trash was emptied.
Toast trashEmptied();
// A display or scrolling switch could not be read or was refused; `tool` is
// one of nightShift, trueTone and naturalScroll.
Toast switchFailed(QuickTool::Tool tool);
// A switch was taken but the system did not keep the new state.
Toast notChanged(QuickTool::Tool tool);
// The lock was asked for, but the screen is not locked.
Toast lockFailed();
// This machine cannot lock the screen on request.
Toast lockUnavailable();
// A sleep override of an older installation is still active.
Toast lidAwakeStillOn();
// Keyboard cleaning could not take the keyboard.
Toast keyboardLockRefused();

} // namespace QuickToolMessages
