#pragma once

#include "foundation/AppInfo.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// Application bundles in the usual application folders: reading one .app
// bundle into an AppInfo, the folders themselves, the bundles they hold and
// the bundle identifiers of all of them. Synchronous file-system work for
// background tasks. Folders outside the home are logical paths
// ("/Applications"), reached through the platform's system-folder table.
namespace AppBundle {

// The bundle at `url` (extension exactly "app"); none when it is not one or
// cannot be opened. `size` is 0: sizes are measured afterwards.
std::optional<AppInfo> read(const QString &url);

// "/Applications", "/Applications/Utilities", <home>/Applications.
QStringList appFolders();

// Folders of the operating system's own applications.
QStringList systemAppFolders();

// The bundles of the application folders and of their direct sub-folders,
// each once, in listing order.
QStringList bundles();

// Lower-cased bundle identifiers of the bundles of the application folders
// and of the operating system's own folders.
QSet<QString> bundleIDs();

} // namespace AppBundle
