#pragma once

#include "foundation/AppInfo.h"
#include "foundation/FileItem.h"
#include "foundation/ItemKind.h"

#include <QFuture>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The files one application left outside its bundle: caches, preferences,
// containers, logs, crash reports, launch items, receipts, temporary files.
// Works from the AppInfo alone, so it serves an installed application and one
// that is already gone. Only the direct entries of a fixed table of folders
// are judged, by name; the installed identifiers it is given come from
// InstalledApps::installedBundleIDs().
class LeftoverFinder
{
public:
    enum class Confidence { high, medium, low };

    // One searched folder: every match found in it gets `kind`. `url` is the
    // logical path ("/Library/Caches" stays that, whatever the host).
    struct Location
    {
        QString url;
        ItemKind kind;
    };

    // What the rules compare names with, all lower-cased.
    struct Subject
    {
        QString bundleID;
        std::optional<QString> team;
        QSet<QString> tokens;
    };

    // Words too common to say anything about an application.
    static const QSet<QString> &stopWords();

    // The application's name, the name without spaces, the executable and the
    // bundle's file name, lower-cased; short ones and stop words dropped.
    static QSet<QString> tokens(const AppInfo &app);

    // The user's Library folders, the system's Library folders and receipts,
    // then the user's temporary folders; on a Linux home the home's data
    // places instead of the Library folders. Built afresh for each search.
    static QList<Location> locations();

    // How surely an entry named `name` in a folder of `kind` belongs to the
    // subject; none when no rule claims it. The first rule that answers wins.
    static std::optional<Confidence> judge(const QString &name, ItemKind kind, const Subject &subject);

    // The bundle itself first (selected, even when gone; on a Linux home the
    // application's own entry and program, none for a packaged one), then every match in
    // table order, measured, with a note and a selection only where sure. A
    // user unit of a Linux home is followed by the links that enable it in its
    // targets' folders, each offered as the link itself.
    // `installedIDs` are the lower-cased identifiers of what is installed.
    // Runs off the calling thread; never fails.
    static QFuture<QList<FileItem>> find(const AppInfo &app, const QSet<QString> &installedIDs);
};
