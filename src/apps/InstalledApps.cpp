#include "apps/InstalledApps.h"

#include "apps/DesktopApps.h"
#include "foundation/AppBundle.h"
#include "foundation/FS.h"
#include "foundation/FinderOrder.h"
#include "platform/apps/CodeSignature.h"
#include "platform/system/SystemLocations.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

std::optional<AppInfo> InstalledApps::read(const QString &url)
{
    if (DesktopApps::applies())
        return DesktopApps::read(url);
    return AppBundle::read(url);
}

QStringList InstalledApps::appFolders()
{
    return AppBundle::appFolders();
}

QStringList InstalledApps::systemAppFolders()
{
    return AppBundle::systemAppFolders();
}

QList<AppInfo> InstalledApps::installedApps(bool includeApple)
{
    if (DesktopApps::applies())
        return DesktopApps::installedApps();
    QList<AppInfo> result;
    for (const QString &entry : AppBundle::bundles()) {
        std::optional<AppInfo> app = read(entry);
        if (app && (includeApple || !app->bundleID.startsWith(QLatin1String("com.apple."))))
            result.append(std::move(*app));
    }
    FinderOrder::sort(result, [](const AppInfo &app) { return app.name; });
    return result;
}

std::optional<QString> InstalledApps::teamIdentifier(const QString &url)
{
    return platform::teamIdentifier(url);
}

QFuture<QHash<QString, qint64>> InstalledApps::measureSizes(const QStringList &urls, int width)
{
    return QtConcurrent::run([urls, width] {
        // Measured where the items really are, reported under the paths given.
        QStringList real;
        real.reserve(urls.size());
        for (const QString &url : urls)
            real.append(platform::systemLocation(url));
        const QHash<QString, FS::Measurement> measured = FS::measureAll(real, width);
        QHash<QString, qint64> sizes;
        for (qsizetype i = 0; i < urls.size(); ++i)
            sizes.insert(urls.at(i), measured.value(real.at(i)).bytes);
        if (DesktopApps::applies())
            sizes.insert(DesktopApps::packageSizes(urls));
        return sizes;
    });
}

QSet<QString> InstalledApps::installedBundleIDs()
{
    if (DesktopApps::applies())
        return DesktopApps::installedIDs();
    return AppBundle::bundleIDs();
}
