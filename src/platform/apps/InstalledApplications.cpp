/*
 * Walks a series of application folders and reads the identifier of each bundle it finds; a
 * process-wide pointer decides whether callers get this walk or a substitute. Results carry
 * logical paths, and systemLocation() maps them to real ones just before the disk is read. Folder
 * order sets the order of the results.
 */
#include "platform/apps/InstalledApplications.h"

#include "platform/processes/RunningApplications.h"
#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <atomic>

namespace platform {

namespace {

std::atomic<const InstalledApplications *> installed{nullptr};

bool isBundleName(const QString &name)
{
    return name.endsWith(QLatin1String(".app")) && name.size() > 4;
}

} // namespace

const InstalledApplications &InstalledApplications::shared()
{
    // The pointer is read again at each call, so a reference taken earlier still names the
    // previous list after install(); an installed object must outlive its users.
    static const FolderInstalledApplications host;
    const InstalledApplications *override = installed.load();
    return override ? *override : host;
}

void InstalledApplications::install(const InstalledApplications *applications)
{
    installed.store(applications);
}

QList<InstalledApplication> FolderInstalledApplications::list(const QString &home) const
{
    QStringList folders = {QStringLiteral("/Applications"), QStringLiteral("/Applications/Utilities"),
                           QStringLiteral("/System/Applications"), QStringLiteral("/System/Applications/Utilities")};
    if (!home.isEmpty())
        folders.append(QDir::cleanPath(home) + QStringLiteral("/Applications"));

    QList<InstalledApplication> apps;
    QSet<QString> seen; // "Utilities" is both a folder of its own and a sub-folder
    const auto consider = [&](const QString &logicalPath) {
        if (!isBundleName(QFileInfo(logicalPath).fileName()) || seen.contains(logicalPath))
            return;
        // Marked before the checks, so a path that fails is not tried twice. Only paths are
        // compared: two copies of a bundle in different folders both stay.
        seen.insert(logicalPath);
        const QString real = systemLocation(logicalPath);
        if (!QFileInfo(real).isDir())
            return;
        RunningApplication bundle;
        if (ProcRunningApplications::readBundle(real, bundle))
            apps.append({bundle.bundleIdentifier, logicalPath});
    };
    for (const QString &folder : folders) {
        for (const QString &entry : visibleEntries(folder)) {
            if (isBundleName(QFileInfo(entry).fileName())) {
                consider(entry);
                continue;
            }
            const QFileInfo info(systemLocation(entry));
            // A linked folder is not entered, while a linked bundle was already handled by its
            // name above.
            if (info.isDir() && !info.isSymLink()) {
                for (const QString &inner : visibleEntries(entry))
                    consider(inner);
            }
        }
    }
    return apps;
}

} // namespace platform
