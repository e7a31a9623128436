#include "cleaning/OwnerChecks.h"

#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

namespace RunningApps {

namespace {
QString standardized(const QString &path)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}
} // namespace

bool matches(const platform::RunningApplication &running, const AppInfo &app)
{
    if (!running.bundlePath.isEmpty() && !app.url.isEmpty()
        && standardized(running.bundlePath) == standardized(app.url))
        return true;
    if (!app.bundleID.isEmpty())
        return !running.bundleIdentifier.isEmpty() && running.bundleIdentifier == app.bundleID;
    return false;
}

} // namespace RunningApps

bool needsAdminToDelete(const QString &path)
{
    const QByteArray native = path.toUtf8();
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return false;
    if (st.st_uid != ::getuid())
        return true;
    return ::access(native.constData(), W_OK) != 0;
}
