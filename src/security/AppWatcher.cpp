#include "security/AppWatcher.h"

AppWatcher &AppWatcher::shared()
{
    static AppWatcher watcher;
    return watcher;
}

AppInfo AppWatcher::removedAppInfo(const Snapshot &snapshot, const QString &path)
{
    AppInfo app;
    app.url = path;
    app.name = snapshot.name;
    app.bundleID = snapshot.bundleID;
    app.executableName = snapshot.executable;
    app.teamID = snapshot.teamID;
    return app;
}
