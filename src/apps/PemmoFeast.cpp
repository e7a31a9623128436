#include "apps/PemmoFeast.h"

#include "foundation/AppQuit.h"
#include "foundation/RunningApps.h"

namespace PemmoFeast {

bool isAppRunning(const QString &appPath)
{
    return !RunningApps::instancesOf(appPath).isEmpty();
}

QFuture<bool> quitRunningApps(const QString &appPath, QObject *context)
{
    return AppQuit::quit([appPath] { return RunningApps::instancesOf(appPath); }, AppQuit::Pace{20, 150}, context);
}

UninstallAppControl uninstallControl(QObject *context)
{
    UninstallAppControl control;
    control.isRunning = isAppRunning;
    control.quit = [context](const QString &appPath) { return quitRunningApps(appPath, context); };
    return control;
}

} // namespace PemmoFeast
