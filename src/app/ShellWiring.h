#pragma once

class DiskMapModel;
class JunkModel;
class Messages;
class UpdatesModel;

// The links between the window's objects and the page models of the
// modules, made in one place.
namespace ShellWiring {

// The junk page's clean-ups show as clean-up feedback, not as a toast; its
// Restore is the messages' undo, and the page's last result goes once nothing
// of the record is left to restore; a record whose Trash items were purged
// leaves the page's last result too.
void connectCleanup(JunkModel &junk, Messages &messages);

// The space map's removals show as the usual clean-up toast.
void connectCleanup(DiskMapModel &diskMap, Messages &messages);

// The updates page's notices (a link nothing here can open) show as toasts.
void connectUpdates(UpdatesModel &updates, Messages &messages);

// Links the shared instances; once, however often it is called.
void connectShared();

} // namespace ShellWiring
