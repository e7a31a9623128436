#include "apps/AppsPages.h"

#include "apps/Uninstaller.h"

namespace {

// Until the running-application checks of the uninstaller exist, nothing
// counts as running and quitting always succeeds.
UninstallAppControl appControl()
{
    UninstallAppControl control;
    control.isRunning = [](const QString &) { return false; };
    control.quit = [](const QString &) { return true; };
    return control;
}

} // namespace

AppsPages::AppsPages(QObject *parent)
    : QObject(parent)
    , m_uninstaller(new Uninstaller(appControl(), this))
    , m_updates(new UpdatesModel([this] { return m_uninstaller->loadedApps(); }, this))
{
}

AppsPages &AppsPages::shared()
{
    static AppsPages *instance = new AppsPages;
    return *instance;
}

AppsPages *AppsPages::create(QQmlEngine *, QJSEngine *)
{
    AppsPages *pages = &shared();
    QJSEngine::setObjectOwnership(pages, QJSEngine::CppOwnership);
    return pages;
}
