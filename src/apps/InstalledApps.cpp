/*
 * Answers questions about installed applications from DesktopApps where that applies and from
 * AppBundle otherwise, so callers need not tell the two layouts apart. Reading and listing run on
 * the calling thread, while measuring returns futures. measureApps splits desktop applications
 * into files, has measureSizes measure them and adds the results up per application.
 */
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

// On the desktop branch `includeApple` plays no part.
QList<AppInfo> InstalledApps::installedApps(bool includeApple)
{
    if (DesktopApps::applies())
        return DesktopApps::installedApps();
    QList<AppInfo> result;
    for (const QString &entry : AppBundle::bundles()) {
        std::optional<AppInfo> app = read(entry);
        // Bundles that cannot be read are skipped. The final dot in the prefix matters:
        // "com.apple.x" is filtered out, "com.applesoft.x" is not.
        if (app && (includeApple || !app->bundleID.startsWith(QLatin1String("com.apple."))))
            result.append(std::move(*app));
    }
    FinderOrder::sort(result, [](const AppInfo &app) { return app.name; });
    return result;
}

QList<AppInfo> InstalledApps::listedDesktopApps()
{
    return DesktopApps::applies() ? DesktopApps::listedApps() : QList<AppInfo>();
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
        // Filled in the order of `urls`, so index i pairs a given path with its real one below.
        real.reserve(urls.size());
        for (const QString &url : urls)
            real.append(platform::systemLocation(url));
        const QHash<QString, FS::Measurement> measured = FS::measureAll(real, width);
        QHash<QString, qint64> sizes;
        for (qsizetype i = 0; i < urls.size(); ++i)
            sizes.insert(urls.at(i), measured.value(real.at(i)).bytes);
        // Inserting a whole hash replaces values under equal keys, so a package's size wins over
        // the size of the entry file just measured.
        if (DesktopApps::applies())
            sizes.insert(DesktopApps::packageSizes(urls));
        return sizes;
    });
}

// A bundle is a single path and goes straight to measureSizes; the rest is for applications made
// of several files.
QFuture<QHash<QString, qint64>> InstalledApps::measureApps(const QList<AppInfo> &apps, int width)
{
    QStringList urls;
    for (const AppInfo &app : apps)
        urls.append(app.url);
    if (!DesktopApps::applies())
        return measureSizes(urls, width);
    return QtConcurrent::run([apps] {
               // The files that make up each application: its own ones, a
               // Flatpak's installed folder, or the entry alone for one the
               // package manager placed (measured as its package).
               QList<std::pair<QString, QStringList>> parts;
               QStringList files;
               for (const AppInfo &app : apps) {
                   QStringList own = DesktopApps::measuredFiles(app);
                   files.append(own);
                   parts.append({app.url, std::move(own)});
               }
               // A file shared by two applications is measured once yet counts for both: {a, x}
               // and {b, x} measure a, b and x, and x enters each total.
               files.removeDuplicates();
               return std::pair{parts, files};
           })
        .then([width](const std::pair<QList<std::pair<QString, QStringList>>, QStringList> &found) {
            const auto &[parts, files] = found;
            // Returns a future from within a continuation; the unwrap below joins the two into
            // one.
            return measureSizes(files, width).then([parts](const QHash<QString, qint64> &measured) {
                QHash<QString, qint64> sizes;
                for (const auto &[url, own] : parts) {
                    qint64 total = 0;
                    // A file without a measurement adds 0, and an application without files still
                    // gets an entry, of 0.
                    for (const QString &file : own)
                        total += measured.value(file, 0);
                    sizes.insert(url, total);
                }
                return sizes;
            });
        })
        .unwrap();
}

QSet<QString> InstalledApps::installedBundleIDs()
{
    if (DesktopApps::applies())
        return DesktopApps::installedIDs();
    return AppBundle::bundleIDs();
}
