#pragma once

#include "foundation/AppInfo.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// Which applications are installed: reading one .app bundle into an AppInfo,
// listing the usual application folders and collecting every installed
// bundle identifier. Synchronous file-system work for background tasks.
// Folders outside the home are logical paths ("/Applications"), reached
// through the platform's system-folder table.
class InstalledApps
{
public:
    // The bundle at `url` (extension exactly "app"), or on a Linux home the
    // desktop entry there; none when it is not one or cannot be opened.
    // `size` is 0: sizes are measured afterwards.
    static std::optional<AppInfo> read(const QString &url);

    // "/Applications", "/Applications/Utilities", <home>/Applications.
    static QStringList appFolders();

    // Folders of the operating system's own applications.
    static QStringList systemAppFolders();

    // Applications of the application folders and of their direct sub-folders,
    // each listed once, sorted by name as the Finder sorts. On a Linux home,
    // the desktop's applications (DesktopApps). Without
    // `includeApple`, bundles whose identifier starts with "com.apple." are left out.
    static QList<AppInfo> installedApps(bool includeApple);
    // A Linux home's applications as that list holds them, without the
    // package manager's removal line (read from every package's file list);
    // none on a Mac-layout home, whose bundles a watcher reads itself.
    static QList<AppInfo> listedDesktopApps();

    // The signing team of the bundle at `url`, when it is signed.
    static std::optional<QString> teamIdentifier(const QString &url);

    // Allocated sizes of the items at `urls`, with at most `width` (callers
    // pass 6) measurements at a time, run off the calling thread.
    static QFuture<QHash<QString, qint64>> measureSizes(const QStringList &urls, int width);
    // The sizes of the applications, by `url`, as `measureSizes` measures:
    // a bundle whole; on a Linux home an application of the user's own as its
    // entry and its program together (DesktopApps::ownFiles: an AppImage is
    // most of it), one the package manager placed as large as its package.
    static QFuture<QHash<QString, qint64>> measureApps(const QList<AppInfo> &apps, int width);

    // Lower-cased bundle identifiers of everything installed, including the
    // system's own applications.
    static QSet<QString> installedBundleIDs();
};
