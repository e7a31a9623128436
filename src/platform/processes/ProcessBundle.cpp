// The bundle of the running program, apart from the rest of ProcessInfo: it
// reads the bundle's property list, so a program that only asks for its name
// or a test folder does not take in the application list and the property
// list library.
#include "platform/processes/ProcessInfo.h"

#include "platform/processes/RunningApplications.h"

#include <QFileInfo>

namespace platform {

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
