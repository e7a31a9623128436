#pragma once

class JunkModel;
class Messages;

// The links between the window's objects and the page models of the
// modules, made in one place.
namespace ShellWiring {

// The junk page's clean-ups show as clean-up feedback, not as a toast; a
// record whose Trash items were purged leaves the junk page's last result.
void connectCleanup(JunkModel &junk, Messages &messages);

// Links the shared instances; once, however often it is called.
void connectShared();

} // namespace ShellWiring
