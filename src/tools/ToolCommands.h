#pragma once

class CommandRegistry;

// The desktop tools' commands: the region capture, the clipboard history
// panel, the keyboard-cleaning overlay, locking the screen and each quick
// tool ("t.<tool>"). Their subsystems are not built yet, so each does nothing
// when run and reports nothing.
void registerToolCommands(CommandRegistry &registry);
