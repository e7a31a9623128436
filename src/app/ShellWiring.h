#pragma once

class CheckupModel;
class CleanRecords;
class AssistantModel;
class DashboardModel;
class DiskMapModel;
class BigFilesModel;
class SystemDataModel;
class ChatModel;
class SlimModel;
class JunkModel;
class PrivacyModel;
class Messages;
class Navigation;
class SystemStatus;
class WindowState;
class SystemMonitor;
class MacStatus;
class AutoClean;
class UninstallerModel;
class UpdatesModel;
class LoginItemsModel;
class ExtensionsModel;
class SystemPluginsModel;
class PackagesModel;
class ExternalDrives;
class FreeUpPlans;
class ICloudOffloadModel;
class NotchState;
class PowerManager;
class QWindow;
class SimilarModel;
class PhotoSlimModel;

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
// The large-files page's removals show as a toast titled "Removed", with
// undo when they went to the Trash.
void connectCleanup(BigFilesModel &bigFiles, Messages &messages);

// The Overview follows the status figures, Full Disk Access and the crash
// report; its requests open pages and the window's sheets.
void connectOverview(DashboardModel &dashboard, Navigation &navigation, SystemStatus &status, WindowState &window);
// The uninstaller's removals show as clean-up feedback (its done face tells
// the rest); its Undo and Reclaim Space go through the messages, the list
// reloads once the files are back, and the application watcher is told which
// removals are the uninstaller's own.
void connectUninstaller(UninstallerModel &uninstaller, Messages &messages);
// The chat page's clean-ups show as the clean-up toast with its undo.
void connectCleanup(ChatModel &chat, Messages &messages);

// The caches-by-application page analyses the uninstaller's application
// list; its clean-ups show as the clean-up toast with its undo, its own
// messages as toasts.
void connectSlimmer(SlimModel &slimmer, UninstallerModel &uninstaller, Messages &messages);

// The updates page's notices (a link nothing here can open) show as toasts.
void connectUpdates(UpdatesModel &updates, Messages &messages);

// The launch items page's switching notices show as toasts, its removals as
// the clean-up toast titled "Removed".
void connectLoginItems(LoginItemsModel &loginItems, Messages &messages);
// The extensions page's removals show as the clean-up toast titled "Removed".
void connectCleanup(ExtensionsModel &extensions, Messages &messages);
// The plug-ins page's removals show as the clean-up toast titled "Removed".
void connectCleanup(SystemPluginsModel &plugins, Messages &messages);
// The System Data page's buttons open pages of the window.
void connectSystemData(SystemDataModel &systemData, Navigation &navigation);
// Every storage sample of the system monitor reaches the low-disk alert.
void connectDiskAlert(SystemMonitor &monitor);
// The Mac Status page shows the space clean-ups freed, read afresh each time
// the page comes on screen.
void connectMacStatus(MacStatus &status);
// The system monitor follows the power level and hints the battery state
// back; its unwatched passes hand free memory back to the system at most
// every threshold; the open notch counts as watching.
void connectMonitor(SystemMonitor &monitor, PowerManager &power, NotchState &notch);
// The main window counts as watching the monitor's figures while it is the
// active window, exposed, and shows the monitor page.
void connectMonitorWindow(SystemMonitor &monitor, Navigation &navigation, QWindow &window);
// After each scheduled clean-up the disk and memory status is read again.
void connectAutoClean(AutoClean &autoClean, SystemStatus &status);
// The privacy page's clean-ups show as clean-up feedback worded "Cleared";
// browsers that did not quit show as a toast instead.
void connectCleanup(PrivacyModel &privacy, Messages &messages);
// The installer leftovers page's removals show as the clean-up toast with
// its verb, its record-only notices as toasts.
void connectPackages(PackagesModel &packages, Messages &messages);

// The attached drives' notices (connected, ejected, couldn't eject) show as
// toasts.
void connectDrives(ExternalDrives &drives, Messages &messages);
// Free-up plans use the program's junk model, clean history and status
// figures; the plan card's Review / Undo opens the journal; an iCloud offload
// has the disk and memory figures read again.
void connectFreeUp(FreeUpPlans &plans, ICloudOffloadModel &offload, Navigation &navigation, SystemStatus &status);

// A removal of similar photos shows the usual clean-up feedback.
void connectCleanup(SimilarModel &similar, Messages &messages);
// A removal of photos and screenshots shows the usual clean-up feedback and
// has the disk and memory figures read again.
void connectPhotoSlim(PhotoSlimModel &slim, Messages &messages, SystemStatus &status);
// Clean records feed the mascot and the stored history, in that order: the
// mascot tastes each record's flavours before the history stores it (so its
// one-time backfill from the history never counts that record twice), and
// each stored record is a meal. Once per source.
void connectCleanRecords(CleanRecords &records);
// A finished checkup is a treat for the mascot.
void connectCheckup(CheckupModel &checkup);
// The assistant: its page buttons read the window's pages; its reply buttons
// navigate, run the checkup, show the busy apps, eject a drive or open the
// feedback sheet.
void connectAssistant(AssistantModel &assistant, Navigation &navigation, WindowState &window, CheckupModel &checkup,
                      ExternalDrives &drives);

// Links the shared instances; once, however often it is called.
void connectShared();

} // namespace ShellWiring
