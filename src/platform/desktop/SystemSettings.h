#pragma once

#include <QString>

namespace platform {

// Opens a pane of the system's settings by its address
// ("x-apple.systempreferences:…"). This host has no such panes: the call does
// nothing and returns false.
bool openSystemSettings(const QString &address);
// Whether this host has the system's settings panes at all: buttons that
// would open one are hidden where it has none.
bool hasSystemSettingsPanes();

// The application's own bundle: its path and whether the program runs from a
// proper application bundle. Here the installed program is the application
// itself, so it always counts as one; its path is the executable's.
QString bundlePath();
bool runsFromAppBundle();

// The application bundle an update may replace: the "<name>.app" folder
// around this program when it runs as "<name>.app/Contents/MacOS/<program>"
// beside "Contents/Info.plist", as the packaging lays it out. Empty when it
// runs from anywhere else (a build folder, a system package), so that
// nothing is installed over it.
QString updatableBundle();
// The same for the program at `executable`.
QString updatableBundle(const QString &executable);

} // namespace platform
