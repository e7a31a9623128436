#include "security/AppWatcher.h"

#include "foundation/CoreSettings.h"
#include "security/SecuritySettings.h"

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

void AppWatcher::start()
{
    if (m_running || !SecuritySettings::watchUninstalls.get() || CoreSettings::safeMode.get())
        return;
    m_running = true;
}

void AppWatcher::stop()
{
    ++m_generation;
    m_running = false;
}
