#pragma once

#include "apps/UninstallerModel.h"

#include "platform/processes/RunningApplications.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <functional>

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

// The same quit for the copies `find` lists (called on a worker), checked up
// to `checks` times 0.15 s apart. Each copy is asked through the running
// applications' list (RunningApplications::terminate / hasTerminated).
using FindCopies = std::function<QList<platform::RunningApplication>()>;
QFuture<bool> quitCopies(FindCopies find, int checks, QObject *context);

// The uninstaller's application control built from the two above.
UninstallAppControl uninstallControl(QObject *context);

} // namespace PemmoFeast
