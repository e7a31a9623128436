/*
 * Creates the page models and the shared instance that holds them. The updates model gets a
 * callback that asks the uninstaller for its loaded applications when called, not a copy taken at
 * construction.
 */
#include "apps/AppsPages.h"

#include "apps/UninstallQuit.h"

AppsPages::AppsPages(QObject *parent)
    : QObject(parent)
    , m_uninstaller(new UninstallerModel(UninstallQuit::control(this), this))
    , m_updates(new UpdatesModel([this] { return m_uninstaller->loadedApps(); }, this))
    , m_loginItems(new LoginItemsModel(this))
    , m_extensions(new ExtensionsModel(this))
    , m_plugins(new SystemPluginsModel(this))
    , m_packages(new PackagesModel(this))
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
    // Keeps the QML engine from deleting the shared instance.
    QJSEngine::setObjectOwnership(pages, QJSEngine::CppOwnership);
    return pages;
}

#include "moc_AppsPages.cpp"
