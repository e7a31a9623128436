#pragma once

#include <QUrl>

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

    static const Workspace &shared();
    // Takes no ownership; nullptr returns to the host's service.
    static void install(const Workspace *workspace);
};

// Opens the Full Disk Access list of the system's privacy settings through
// the shared workspace; false when nothing here can show it.
bool openFullDiskAccessSettings();

} // namespace platform
