#pragma once

#include "foundation/AppInfo.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

// Watches the application folders for applications that disappear. So far it
// holds what it remembers of removed applications; the watching itself comes
// with the security subsystem.
class AppWatcher
{
public:
    // What the watcher knew of an application before it disappeared.
    struct Snapshot
    {
        QString bundleID;
        QString name;
        std::optional<QString> executable;
        std::optional<QString> teamID;
    };

    static AppWatcher &shared();

    // Former path of each removed application → what it knew of it.
    QHash<QString, Snapshot> removed;

    // Paths of applications whose removal this program makes itself, so
    // their disappearance is not reported as a removal made outside.
    QSet<QString> suppress;

    // The application record of a removed application at its former `path`:
    // no version, size 0, never used.
    static AppInfo removedAppInfo(const Snapshot &snapshot, const QString &path);

private:
    AppWatcher() = default;
};
