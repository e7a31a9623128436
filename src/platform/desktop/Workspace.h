#pragma once

#include <QUrl>
#include <functional>

namespace platform {

// Opens locations and settings panes with the desktop's handlers. Tests
// install their own to see what would have been opened.
class Workspace
{
public:
    virtual ~Workspace() = default;
    // False when nothing here can open the location (for example a System
    // Settings pane, which this host does not have).
    virtual bool openURL(const QUrl &url) const;
    // Opens `url` and tells `done` once, on the GUI thread, whether something
    // took it: false for a file that is not there and when no program here
    // opens it (no desktop session, no handler for its kind). Never waits.
    // The host asks the desktop's opener and reads its answer; this default
    // answers at once with openURL's.
    virtual void openThenTell(const QUrl &url, std::function<void(bool opened)> done) const;

    static const Workspace &shared();
    // Takes no ownership; nullptr returns to the host's service.
    static void install(const Workspace *workspace);
};

// Opens the Full Disk Access list of the system's privacy settings through
// the shared workspace; false when nothing here can show it.
bool openFullDiskAccessSettings();

} // namespace platform
