#pragma once

class CommandRegistry;

// The overview's command: the one-click checkup of the whole Mac ("checkup.run").
void registerOverviewCommands(CommandRegistry &registry);
