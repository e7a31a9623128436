#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

class Navigation;
class UninstallerModel;

// Requests that open the uninstaller from outside its page: applications
// dropped on the window or the Dock icon, and the leftovers notice of an
// application the watcher saw disappear.
class UninstallRequests
{
public:
    UninstallRequests(Navigation &navigation, UninstallerModel &uninstaller);

    // The shared navigation and uninstaller.
    static UninstallRequests &shared();

    // The first ".app" (on a Linux home the first ".desktop" entry) opens
    // in the uninstaller; a drop without one does nothing.
    void openDroppedApps(const QStringList &paths);
    void openDroppedApps(const QList<QUrl> &urls);
    void showRemovedAppLeftovers(const QString &path);

private:
    Navigation &m_navigation;
    UninstallerModel &m_uninstaller;
};
