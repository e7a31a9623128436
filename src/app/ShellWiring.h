#pragma once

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

#include "app/Messages.h"
#include "app/Navigation.h"
#include "foundation/Feedback.h"

#include <QObject>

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
// Every storage sample of the system monitor reaches the low-disk alert.
void connectDiskAlert(SystemMonitor &monitor);
// After each scheduled clean-up the disk and memory status is read again.
void connectAutoClean(AutoClean &autoClean, SystemStatus &status);
// Free-up plans use the program's junk model, clean history and status
// figures; the plan card's Review / Undo opens the journal; an iCloud offload
// has the disk and memory figures read again.
void connectFreeUp(FreeUpPlans &plans, ICloudOffloadModel &offload, Navigation &navigation, SystemStatus &status);

// Links the shared instances; once, however often it is called.
void connectShared();

} // namespace ShellWiring
