#include "platform/system/SystemAreas.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

QStringList hostProtectedRoots()
{
    // Homes, mount points and service data: the folders themselves only.
    return {
        QStringLiteral("/home"), QStringLiteral("/root"),  QStringLiteral("/srv"),
        QStringLiteral("/mnt"),  QStringLiteral("/media"), QStringLiteral("/lost+found"),
    };
}

QStringList hostSystemPrefixes()
{
    // Boot files, kernel and device file systems, runtime state, libraries
    // and read-only package images.
    return {
        QStringLiteral("/boot/"),   QStringLiteral("/dev/"),  QStringLiteral("/proc/"),  QStringLiteral("/sys/"),
        QStringLiteral("/run/"),    QStringLiteral("/lib/"),  QStringLiteral("/lib32/"), QStringLiteral("/lib64/"),
        QStringLiteral("/libx32/"), QStringLiteral("/snap/"),
    };
}

QString ownBundlePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace platform
