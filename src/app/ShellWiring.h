#pragma once

#include "app/Messages.h"
#include "app/Navigation.h"
#include "foundation/Feedback.h"
#include "foundation/NotchAction.h"

#include <QFuture>
#include <QObject>

class CheckupModel;
class Updater;
class CleanRecords;
class AssistantModel;
class DashboardModel;
class SlimModel;
class SystemStatus;
class WindowState;
class PemmoMachine;
class SystemMonitor;
class MacStatus;
class DesktopWidgetController;
class WidgetLiveState;
class JunkModel;
class AutoClean;
class UninstallerModel;
class ExternalDrives;
class FreeUpPlans;
class ICloudOffloadModel;
class NotchState;
class PowerManager;
class QWindow;
class PhotoSlimModel;
class CaptureStudio;

// The links between the window's objects and the page models of the
// modules, made in one place.
namespace ShellWiring {

// Shows a feature's feedback in the window: reports, toasts and undo through
// the messages, page requests through the navigation.
void present(const Feedback &feedback, Messages &messages, Navigation &navigation);

// Every page model announces what the user should see with one signal,
// `feedback(const Feedback &)`; this connects one, whatever the model.
template<class Model>
void connectFeedback(Model &model, Messages &messages, Navigation &navigation = Navigation::shared())
{
    QObject::connect(&model, &Model::feedback, &messages,
                     [&messages, &navigation](const Feedback &feedback) { present(feedback, messages, navigation); });
}

// The Overview follows the status figures, Full Disk Access and the crash
// report; its requests open pages and the window's sheets.
void connectOverview(DashboardModel &dashboard, Navigation &navigation, SystemStatus &status, WindowState &window);
// The application watcher is told which removals are the uninstaller's own.
void connectUninstaller(UninstallerModel &uninstaller);
// The caches-by-application page analyses the uninstaller's application list.
void connectSlimmer(SlimModel &slimmer, UninstallerModel &uninstaller);
// The junk scan's leftovers are judged against the installed applications of
// this home as the applications module lists them (bundles or desktop
// entries); so are those of an application the watcher saw removed.
void connectInstalledApps();
// The self-update's busy guard: no install while a scan, a clean-up, a
// checkup, the uninstaller, the workbench or the organizer works.
void connectUpdater(Updater &updater);
// Every storage sample of the system monitor reaches the low-disk alert.
void connectDiskAlert(SystemMonitor &monitor);
// The Mac Status page shows the space clean-ups freed, read afresh each time
// the page comes on screen.
void connectMacStatus(MacStatus &status);
// The system monitor follows the power level and hints the battery state
// back; its unwatched passes hand free memory back to the system at most
// every threshold; the open notch counts as watching.
void connectMonitor(SystemMonitor &monitor, PowerManager &power, NotchState &notch);
// The monitor samples what the desktop widgets show, while there are any.
void connectMonitorWidgets(SystemMonitor &monitor, DesktopWidgetController &widgets);
// The main window counts as watching the monitor's figures while it is the
// active window, exposed, and shows the monitor page.
void connectMonitorWindow(SystemMonitor &monitor, Navigation &navigation, QWindow &window);
// After each scheduled clean-up the disk and memory status is read again.
void connectAutoClean(AutoClean &autoClean, SystemStatus &status);
// Free-up plans use the program's junk model, clean history and status
// figures; the plan card's Review / Undo opens the journal; an iCloud offload
// has the disk and memory figures read again.
void connectFreeUp(FreeUpPlans &plans, ICloudOffloadModel &offload, Navigation &navigation, SystemStatus &status);

// A removal of photos and screenshots has the disk and memory figures read
// again.
void connectPhotoSlim(PhotoSlimModel &slim, SystemStatus &status);
// Clean records feed the mascot and the stored history, in that order: the
// mascot tastes each record's flavours before the history stores it (so its
// one-time backfill from the history never counts that record twice), and
// each stored record is a meal. Once per source.
void connectCleanRecords(CleanRecords &records);
// The big mascot feels the free space, battery and power the monitor samples.
void connectMascotMachine(SystemMonitor &monitor, PemmoMachine &machine);
// A finished checkup is a treat for the mascot.
void connectCheckup(CheckupModel &checkup);
// The assistant: its page buttons read the window's pages; its reply buttons
// navigate, run the checkup, show the busy apps, eject a drive or open the
// feedback sheet.
void connectAssistant(AssistantModel &assistant, Navigation &navigation, WindowState &window, CheckupModel &checkup,
                      ExternalDrives &drives);

// The tray's status panel shows the space advice and an available update,
// and its buttons open the main window, its pages and the update, or quit.
void connectStatusPanel(DashboardModel &dashboard, SystemMonitor &monitor, Updater &updater, Navigation &navigation,
                        WindowState &window);

// Links the shared instances; once, however often it is called.
// The widgets' contents: the verdict, free space and cleanable junk handed
// to them as they change, and their clicks and dropped files carried out.
void connectWidgetState(WidgetLiveState &live, DashboardModel &dashboard, SystemMonitor &monitor, JunkModel &junk,
                        Navigation &navigation, WindowState &window);
// One quick action of the notch's kind, run for the desktop widgets'
// buttons; the future finishes when the action's own work has (the clean, the
// checkup), else at once.
QFuture<void> performNotchAction(NotchAction::Action action, JunkModel &junk, Navigation &navigation,
                                 WindowState &window);

// The region capture moves the notch and the main window aside while it
// runs, then brings the main window back on the capture page.
void connectCapture(CaptureStudio &studio, Navigation &navigation, WindowState &window);

void connectShared();

} // namespace ShellWiring
