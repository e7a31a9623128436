#pragma once

class CommandRegistry;

// The applications' command: the application bundle given as the argument
// opened in the uninstaller ("apps.uninstall").
void registerAppsCommands(CommandRegistry &registry);
