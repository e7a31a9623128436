#pragma once

#include "foundation/AppInfo.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

// Watches the application folders for applications that disappear. So far it
// holds what it remembers of removed applications and whether it is on; the
// watching itself (the folder stream and its initial and pending passes)
// comes with the rest of the security subsystem.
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

    // Turns the watcher on when "watchUninstalls" is on and safe mode is off;
    // otherwise, or when it is already on, does nothing.
    void start();
    // Turns it off at once: a new generation, so that work of the old one
    // that still reports is dropped.
    void stop();
    bool isRunning() const { return m_running; }
    quint64 generation() const { return m_generation; }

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

    bool m_running = false;
    quint64 m_generation = 0;
};
