#pragma once

class CommandRegistry;

// The desktop tools' commands: the clipboard history's panel, the keyboard-cleaning
// overlay, locking the screen and each quick tool
// ("t.<tool>"). Emptying the Trash only asks, on the quick tools page.
void registerToolCommands(CommandRegistry &registry);
