#pragma once

#include "foundation/Command.h"

#include <functional>

class ChatModel;
class CommandRegistry;

// The cleaning commands: the one-click clean ("a.clean", also a global
// shortcut), a junk scan ("junk.scan") and choosing a chat application by its
// bundle identifier ("chat.select").
void registerCleaningCommands(CommandRegistry &registry);

// "chat.select" on the model `model` returns when run: selects the supported
// chat application whose bundle identifier equals the argument exactly; any
// other text does nothing.
Command chatSelectionCommand(std::function<ChatModel &()> model);
