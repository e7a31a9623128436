#pragma once

#include "foundation/AppInfo.h"
#include "foundation/FileItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Finds the folders an application rebuilds by itself (web and script
// caches of embedded browsers, GPU shader caches, crash dumps, logs,
// downloaded component packages, its own cache folder) in the user's
// Library. Pure file-system reads: call off the GUI thread.
namespace SafeSlimmer {

// The cache folders found for one application, largest first.
struct Result
{
    QList<FileItem> items;
    qint64 total() const;
};

// A location with the note it is offered with, and the applications that
// must not run while it is removed.
struct Location
{
    QString path;
    QString note;
    QStringList owners;
};

// Folder names offered as a whole wherever the site-cache walk meets them,
// with their notes (by the language rule).
bool isSiteCacheName(const QString &name);
QString siteCacheNote(const QString &name);

// Appends the site caches found below `folder` (at most five levels down),
// each with its note and `owners`. Recognised cache folders are not entered;
// site-data folders ("IndexedDB", "Local Storage", "databases", "*.db") are
// neither offered nor entered.
void siteCacheDirs(const QString &folder, int depth, QList<Location> &list, const QStringList &owners = {});

// The vendor piece of a bundle identifier ("tencent" for
// "com.tencent.xinWeChat"), lower-cased; empty when the identifier has fewer
// than three pieces, the piece is shorter than four characters or is one of
// the vendors whose applications share nothing ("apple", "github",
// "microsoft", "googlecode").
QString vendorOf(const QString &bundleID);

// Finds and measures the cache folders of `app`. `installed` are the other
// installed applications: a support folder matched only through the vendor
// piece may belong to any of that vendor's applications, so its items name
// all of them as owners and are held back while any of them runs.
Result analyze(const AppInfo &app, const QList<AppInfo> &installed = {});

} // namespace SafeSlimmer
