#pragma once

class CommandRegistry;

// The storage commands: the large-files page on its duplicates view
// ("storage.duplicates") and the space map rooted at a folder given as the
// argument ("storage.openMap").
void registerStorageCommands(CommandRegistry &registry);
