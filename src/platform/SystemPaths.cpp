/*
 * Strips "/private" from paths where the host lacks that folder, and passes on Qt's home and
 * temporary folders.
 */
#include "platform/SystemPaths.h"

#include <QDir>

namespace platform {

QString openablePath(const QString &keyPath)
{
    // Looked up once per process, on the first call.
    static const bool hasPrivate = QDir(QStringLiteral("/private")).exists();
    if (hasPrivate)
        return keyPath;
    for (const char *root : {"/private/var", "/private/etc", "/private/tmp"}) {
        const QString r = QString::fromLatin1(root);
        // "/private/var/db" becomes "/var/db", while "/private/variant" stays as it is.
        if (keyPath == r || keyPath.startsWith(r + QLatin1Char('/')))
            return keyPath.mid(8); // drop "/private"
    }
    return keyPath;
}

QString temporaryDirectory()
{
    return QDir::cleanPath(QDir::tempPath());
}

QString systemHome()
{
    return QDir::homePath();
}

} // namespace platform
