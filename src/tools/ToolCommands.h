#pragma once

class CommandRegistry;

// The desktop tools' commands: the region capture and the clipboard history
// panel (their subsystems are not built yet: they do nothing when run), the
// keyboard-cleaning overlay, locking the screen and each quick tool
// ("t.<tool>"). Emptying the Trash only asks, on the quick tools page.
void registerToolCommands(CommandRegistry &registry);
