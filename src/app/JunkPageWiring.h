#pragma once

// Connects the junk page to the application: Restore goes through the
// messages' undo, records are looked up in the clean history.
namespace JunkPageWiring {
void install();
}
