/*
 * Translates the logical paths used elsewhere into paths that can be opened on this host, and
 * lists folders back in logical form. systemLocation tries the test root first and otherwise falls
 * through to openablePath. visibleEntries opens the translated folder but builds its results from
 * the logical one, so a translated path does not leak into what callers keep or compare.
 */
#include "platform/system/SystemLocations.h"

#include "platform/processes/ProcessInfo.h"

#include <QDir>

namespace platform {

QString systemHome()
{
    return QDir::homePath();
}

QString temporaryDirectory()
{
    return QDir::cleanPath(QDir::tempPath());
}

QString openablePath(const QString &keyPath)
{
    // Checked once per process: a /private folder that appears later is not noticed.
    static const bool hasPrivate = QDir(QStringLiteral("/private")).exists();
    if (hasPrivate)
        return keyPath;
    for (const char *root : {"/private/var", "/private/etc", "/private/tmp"}) {
        const QString r = QString::fromLatin1(root);
        // The slash keeps the match to whole folder names: "/private/var/db" becomes "/var/db",
        // while "/private/variable" stays as it is.
        if (keyPath == r || keyPath.startsWith(r + QLatin1Char('/')))
            return keyPath.mid(8); // drop "/private"
    }
    return keyPath;
}

const QStringList &systemRoots()
{
    static const QStringList roots = {
        QStringLiteral("/Applications"),
        QStringLiteral("/Library"),
        QStringLiteral("/System"),
        QStringLiteral("/Users/Shared"),
        QStringLiteral("/private/var/db"),
        // where installer packages put command-line tools and their trees
        QStringLiteral("/usr/local"),
        QStringLiteral("/opt"),
        // a Linux host's applications, start-up entries and installer records
        QStringLiteral("/usr/share/applications"),
        QStringLiteral("/var/lib/flatpak/exports/share/applications"),
        QStringLiteral("/etc/xdg/autostart"),
        QStringLiteral("/var/lib/dpkg"),
    };
    return roots;
}

namespace {

bool isUnder(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

QString systemLocation(const QString &logicalPath)
{
    const QString root = testFolderOverride("VESK_TEST_SYSTEM_ROOT");
    if (!root.isEmpty()) {
        // The logical path is appended whole, so "/private/var/db/x" keeps its "/private" under
        // the test root.
        for (const QString &systemRoot : systemRoots()) {
            if (isUnder(logicalPath, systemRoot))
                return root + logicalPath;
        }
    }
    return openablePath(logicalPath);
}

QStringList visibleEntries(const QString &logicalFolder)
{
    const QDir dir(systemLocation(logicalFolder));
    QStringList entries;
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (!name.startsWith(QLatin1Char('.')))
            entries.append(logicalFolder + QLatin1Char('/') + name);
    }
    return entries;
}

} // namespace platform
