#pragma once

#include "foundation/AppInfo.h"
#include "platform/processes/RunningApplications.h"

#include <QList>
#include <QString>

// Checks the scanners and cleaners make before offering or removing an
// application's data.
namespace RunningApps {

// True when the running application is the installed one: the same bundle
// location, or else the same (non-empty) bundle identifier, so a copy started
// from another place still matches.
bool matches(const platform::RunningApplication &running, const AppInfo &app);

// Every running copy of the installed application (by `matches`), in the
// order the system lists them. Lists the processes: for workers only.
QList<platform::RunningApplication> instancesOf(const AppInfo &app);

} // namespace RunningApps

// True when removing the item needs administrator rights: another account owns
// it, or the current user cannot write it. An item whose attributes cannot be
// read answers false (it is offered without the administrator note).
// Callable from any thread.
bool needsAdminToDelete(const QString &path);
