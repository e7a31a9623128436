/*
 * Answers questions about the host's settings panes and the program's own location; only the
 * search for an updatable bundle does any work, testing the executable's path against the expected
 * folder layout.
 */
#include "platform/desktop/SystemSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

bool openSystemSettings(const QString &)
{
    return false;
}

bool hasSystemSettingsPanes()
{
    return false;
}

QString bundlePath()
{
    return QCoreApplication::applicationFilePath();
}

bool runsFromAppBundle()
{
    return true;
}

QString updatableBundle()
{
    // The kernel's own link: the program's real place, whatever started it.
    return updatableBundle(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
}

QString updatableBundle(const QString &executable)
{
    // The link's canonical path is empty when it cannot be resolved.
    if (executable.isEmpty())
        return {};
    // Climbs one level at a time: "/opt/A.app/Contents/MacOS/a" gives ".../MacOS", then
    // "/opt/A.app/Contents", then "/opt/A.app".
    const QDir macOS = QFileInfo(executable).absoluteDir();
    const QString contents = QFileInfo(macOS.absolutePath()).absolutePath();
    const QString bundle = QFileInfo(contents).absolutePath();
    if (macOS.dirName() != QLatin1String("MacOS") || QFileInfo(contents).fileName() != QLatin1String("Contents")
        || !bundle.endsWith(QLatin1String(".app")) || !QFileInfo(contents + QStringLiteral("/Info.plist")).isFile())
        return {};
    return bundle;
}

} // namespace platform
