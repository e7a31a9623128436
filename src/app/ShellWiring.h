#pragma once

class JunkModel;
class Messages;
class UninstallerModel;

// The links between the window's objects and the page models of the
// modules, made in one place.
namespace ShellWiring {

// The junk page's clean-ups show as clean-up feedback, not as a toast; its
// Restore is the messages' undo, and the page's last result goes once nothing
// of the record is left to restore; a record whose Trash items were purged
// leaves the page's last result too.
void connectCleanup(JunkModel &junk, Messages &messages);

// The uninstaller's removals show as clean-up feedback (its done face tells
// the rest); its Undo and Reclaim Space go through the messages, the list
// reloads once the files are back, and the application watcher is told which
// removals are the uninstaller's own.
void connectUninstaller(UninstallerModel &uninstaller, Messages &messages);

// Links the shared instances; once, however often it is called.
void connectShared();

} // namespace ShellWiring
