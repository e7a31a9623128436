#include "platform/processes/ProcessInfo.h"

#include "platform/processes/RunningApplications.h"

#include <QDir>
#include <QFileInfo>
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
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString testValueOverride(const char *variable)
{
    static const bool isTestProcess = processName() == QLatin1String("VeskTests");
    return isTestProcess ? qEnvironmentVariable(variable) : QString();
}

QString ownBundleIdentifier()
{
    static const QString identifier = [] {
        const QString bundle =
            ProcRunningApplications::bundleOfExecutable(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
        RunningApplication app;
        if (bundle.isEmpty() || !ProcRunningApplications::readBundle(bundle, app))
            return QString();
        return app.bundleIdentifier;
    }();
    return identifier;
}

} // namespace platform
