#pragma once

#include <QString>

// Finds the installed application with a bundle identifier, as the system's
// lookup by identifier does, for the owner names of the junk scan and the
// deletion engine. One index of the application folders answers every
// question; it is rebuilt when it is five seconds old or the home folder
// changed, so a scan of thousands of items reads the folders once.
namespace InstalledAppIndex {

// The bundle (logical path) of the installed application whose identifier
// equals `bundleID` without regard to case; empty when none is installed.
// Callable from any thread.
QString applicationPath(const QString &bundleID);

// Forgets the index so that the next question reads the folders again.
void reset();

} // namespace InstalledAppIndex
