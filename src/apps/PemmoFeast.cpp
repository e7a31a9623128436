/*
 * Connects the uninstaller to the running applications: every quit goes through quitCopies(),
 * which sets the pause between checks and leaves the asking to AppQuit.
 */
#include "apps/PemmoFeast.h"

#include "foundation/AppQuit.h"
#include "foundation/RunningApps.h"

namespace PemmoFeast {

namespace {

constexpr int feastChecks = 20;
constexpr int intervalMs = 150;

} // namespace

bool isAppRunning(const QString &appPath)
{
    return !RunningApps::instancesOf(appPath).isEmpty();
}

QFuture<bool> quitCopies(FindCopies find, int checks, QObject *context)
{
    return AppQuit::quit(std::move(find), AppQuit::Pace{checks, intervalMs}, context);
}

QFuture<bool> quitRunningApps(const QString &appPath, QObject *context)
{
    // The path is captured by value because the list is asked for after this call has returned.
    return quitCopies([appPath] { return RunningApps::instancesOf(appPath); }, feastChecks, context);
}

UninstallAppControl uninstallControl(QObject *context)
{
    UninstallAppControl control;
    control.isRunning = isAppRunning;
    // The context is held as a plain pointer, so it must outlive the control.
    control.quit = [context](const QString &appPath) { return quitRunningApps(appPath, context); };
    return control;
}

} // namespace PemmoFeast
