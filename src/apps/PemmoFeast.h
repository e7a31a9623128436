#pragma once

#include "apps/UninstallerModel.h"

#include <QFuture>
#include <QString>

class QObject;

// Asking an application to quit before its files are removed.
namespace PemmoFeast {

// True when an instance of the application bundle at `appPath` runs. Lists
// processes: call it on a worker.
bool isAppRunning(const QString &appPath);

// Sends every running instance of the bundle a polite terminate request
// (never a forced one), then checks up to 20 times, 0.15 s apart on the
// shared clock, whether all have ended. Nothing waits: the processes are
// listed on a worker and the checks are timer steps of `context`'s thread.
// Answers true when no instance is left running.
QFuture<bool> quitRunningApps(const QString &appPath, QObject *context);

// The uninstaller's application control built from the two above.
UninstallAppControl uninstallControl(QObject *context);

} // namespace PemmoFeast
