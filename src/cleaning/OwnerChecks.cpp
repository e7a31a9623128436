#include "cleaning/OwnerChecks.h"

#include "platform/files/FileAccess.h"

#include <QDir>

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

QList<platform::RunningApplication> instancesOf(const AppInfo &app)
{
    QList<platform::RunningApplication> copies;
    for (const platform::RunningApplication &running : platform::RunningApplications::shared().list()) {
        if (matches(running, app))
            copies.append(running);
    }
    return copies;
}

} // namespace RunningApps

bool needsAdminToDelete(const QString &path)
{
    // The same test the clean-up uses to set such items aside, so the note
    // shown at scan time matches what the removal will do.
    const std::optional<platform::ChangeRights> rights = platform::changeRights(path);
    return rights && (!rights->ownedByCurrentUser || !rights->writable);
}
