/*
 * Reads the program's name from the C library and lets environment overrides through only under
 * the test program's name, a check made once per function.
 */
#include "platform/processes/ProcessInfo.h"

#include <QDir>
#include <errno.h>

namespace platform {

QString processName()
{
    return QString::fromLocal8Bit(program_invocation_short_name);
}

QString testFolderOverride(const char *variable)
{
    static const bool isTestProcess = processName() == QLatin1String("VeskTests");
    if (!isTestProcess)
        return QString();
    const QString folder = qEnvironmentVariable(variable);
    // Cleaning resolves dots and extra slashes: "/tmp/a/../b/" becomes "/tmp/b".
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString testValueOverride(const char *variable)
{
    static const bool isTestProcess = processName() == QLatin1String("VeskTests");
    return isTestProcess ? qEnvironmentVariable(variable) : QString();
}

} // namespace platform
