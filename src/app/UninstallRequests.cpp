/*
 * Turns a drop or a leftovers notice into a change of page followed by a call on the uninstaller
 * model. The URL overload keeps the local files and passes their paths to the other overload,
 * which acts on the first application it finds and ignores the rest.
 */
#include "app/UninstallRequests.h"

#include "app/Navigation.h"
#include "apps/AppsPages.h"
#include "apps/DesktopApps.h"
#include "apps/UninstallerModel.h"
#include "security/AppWatcher.h"

#include <QFileInfo>

UninstallRequests::UninstallRequests(Navigation &navigation, UninstallerModel &uninstaller)
    : m_navigation(navigation)
    , m_uninstaller(uninstaller)
{
}

UninstallRequests &UninstallRequests::shared()
{
    // Built on the first call, which dereferences the pointer from AppsPages, so the uninstaller
    // must exist by then.
    static UninstallRequests requests(Navigation::shared(), *AppsPages::shared().uninstaller());
    return requests;
}

void UninstallRequests::openDroppedApps(const QStringList &paths)
{
    // A Linux home's applications are desktop entries.
    const QString extension = DesktopApps::applies() ? QStringLiteral("desktop") : QStringLiteral("app");
    for (const QString &path : paths) {
        // The extension test is exact: "APP" is not an application.
        const QString clean = path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
        // The slash had to go first: for "/x/Foo.app/" the file name, and so the suffix, would be
        // empty.
        if (QFileInfo(clean).suffix() != extension)
            continue;
        m_navigation.navigate(Page::uninstaller);
        m_uninstaller.openInUninstaller(clean, UninstallerModel::Mode::uninstall);
        return;
    }
}

void UninstallRequests::openDroppedApps(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    openDroppedApps(paths);
}

void UninstallRequests::showRemovedAppLeftovers(const QString &path)
{
    const auto found = AppWatcher::shared().removed.constFind(path);
    if (found == AppWatcher::shared().removed.constEnd())
        return;
    m_navigation.navigate(Page::uninstaller);
    const AppInfo app = AppWatcher::removedAppInfo(found.value(), path);
    // A removal under way is left alone; the user still lands on its page, because the navigation
    // came first.
    if (m_uninstaller.phase() == UninstallerModel::Phase::removing)
        return;
    m_uninstaller.beginReview(app, true, UninstallerModel::Mode::uninstall);
}
