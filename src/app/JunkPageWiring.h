#pragma once

// Connects the junk page to the application: its clean-ups run through the
// junk model of the application state, Restore goes through the state's undo,
// records are looked up in the clean history.
namespace JunkPageWiring {
void install();
}
