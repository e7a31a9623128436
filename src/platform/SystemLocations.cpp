/*
 * Maps logical system paths to places that can be opened. With a test root set, paths under the
 * known roots get it as a prefix; the others go through openablePath. visibleEntries lists the
 * mapped folder but names its results under the logical one, so they can be passed back in.
 */
#include "platform/SystemLocations.h"

#include "platform/ProcessInfo.h"
#include "platform/SystemPaths.h"

#include <QDir>

namespace platform {

const QStringList &systemRoots()
{
    static const QStringList roots = {
        QStringLiteral("/Applications"),
        QStringLiteral("/Library"),
        QStringLiteral("/System"),
        QStringLiteral("/Users/Shared"),
        QStringLiteral("/private/var/db"),
    };
    return roots;
}

namespace {

bool isUnder(const QString &path, const QString &root)
{
    // The added slash keeps siblings out: "/Library2" is not under "/Library".
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

QString systemLocation(const QString &logicalPath)
{
    const QString root = testFolderOverride("VESK_TEST_SYSTEM_ROOT");
    if (!root.isEmpty()) {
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
    // QDir::System lets in broken links and special files, which a listing otherwise leaves out.
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (!name.startsWith(QLatin1Char('.')))
            entries.append(logicalFolder + QLatin1Char('/') + name);
    }
    return entries;
}

} // namespace platform
