/*
 * Builds the two callbacks through which the uninstaller learns whether an application runs and
 * asks it to quit.
 */
#include "apps/UninstallQuit.h"

#include "foundation/AppQuit.h"
#include "foundation/RunningApps.h"

namespace UninstallQuit {

namespace {

// 20 checks 150 ms apart give an application about 3 s to quit.
constexpr int kChecks = 20;
constexpr int kIntervalMs = 150;

} // namespace

UninstallAppControl control(QObject *context)
{
    UninstallAppControl control;
    control.isRunning = [](const QString &appPath) { return !RunningApps::instancesOf(appPath).isEmpty(); };
    control.quit = [context](const QString &appPath) {
        return AppQuit::quit([appPath] { return RunningApps::instancesOf(appPath); },
                             AppQuit::Pace{kChecks, kIntervalMs}, context);
    };
    return control;
}

} // namespace UninstallQuit
