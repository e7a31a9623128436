#pragma once

#include "platform/system/HostPlaces.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The command line that does a maintenance job's work on this host: a tool
// by its system path and fixed arguments, then the folders it works on, each
// one argument of its own (never parsed by a shell).
struct MaintenanceCommand
{
    QString tool;
    QStringList arguments;
    // A folder of the user's that the tool expects to exist and that a user
    // who never added anything there does not have: made first when missing
    // (empty: none).
    QString folderMadeFirst = {};
};

// The host's command for the job `id` ("flushDNS", "fontCache",
// "openWithList", "fileTypes", "spotlight", "periodic", "purge"), on the
// user's folders of `places` (the data folder XDG_DATA_HOME names, when it
// names one); none where the host has no such work (the
// Spotlight index, the periodic scripts and the memory purge exist only on
// a Mac). Here: resolvectl, fc-cache, update-desktop-database and
// update-mime-database on the user's own folders.
std::optional<MaintenanceCommand> maintenanceCommand(const QString &id, const HostPlaces &places);

} // namespace platform
