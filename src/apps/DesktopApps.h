#pragma once

#include "foundation/AppInfo.h"
#include "foundation/ItemKind.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The applications of a Linux desktop for the uninstaller: one per desktop
// entry of the user's, Flatpak's and the system's application folders, with
// the program it starts and the folders its data lives in. An application
// the package manager installed is listed as such: the package manager
// removes it, this program only clears what it keeps in the home. Reads
// files: call it off the GUI thread.
namespace DesktopApps {

// Whether the applications of this home are desktop entries (a Linux home).
bool applies();

// The listed applications, each desktop entry id once (the user's entry
// first, as the desktop's own lookup does), hidden and non-application
// entries left out, sorted by name as the Finder sorts. `url` is the entry's
// path, `bundleID` its Flatpak id or desktop id, `executableName` its
// program's file name, `lastUsed` its program's last access.
QList<AppInfo> installedApps();
// The same applications without the package manager's removal line, which
// takes reading every package's file list: what a watcher of the list needs.
QList<AppInfo> listedApps();

// The application of one desktop entry (`url` its path, logical for the
// system's folders), as the list gives it: what the uninstaller opens when
// an application of the list is picked or an entry is dropped. None for a
// file that is no application entry or an entry marked deleted (Hidden=).
std::optional<AppInfo> read(const QString &url);

// The sizes of the system's applications among `urls` that a package placed:
// such an application is as large as its package (what the package manager
// records it installed), not as its desktop entry; with the package of the
// program it starts when another one placed that. Others are left out.
// Reads the package records: off the GUI thread.
QHash<QString, qint64> packageSizes(const QStringList &urls);

// The ids of every listed application, lower-cased.
QSet<QString> installedIDs();

// The application's own removable files: its desktop entry and program when
// both lie in the home; nothing for an application the package manager
// installed.
QStringList ownFiles(const AppInfo &app);

// What the application's size is measured on: its own files; for a Flatpak
// application its installed folder (what "flatpak uninstall" frees; its
// exported entry is only a link into it); its entry otherwise.
QStringList measuredFiles(const AppInfo &app);

// The places where applications keep their data in the home: configuration,
// data, caches, state, Flatpak's per-application folders and the user's
// autostart entries and systemd units, each with the kind of what it holds.
struct Place
{
    QString folder;
    ItemKind kind;
};
QList<Place> dataPlaces();

// What the review says of an application the package manager installed, by
// the language rule; empty for any other.
QString managedNote(const AppInfo &app);

} // namespace DesktopApps
