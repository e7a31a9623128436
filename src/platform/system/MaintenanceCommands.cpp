#include "platform/system/MaintenanceCommands.h"

namespace platform {

std::optional<MaintenanceCommand> maintenanceCommand(const QString &id, const HostPlaces &places)
{
    if (id == QLatin1String("flushDNS"))
        return MaintenanceCommand{QStringLiteral("/usr/bin/resolvectl"), {QStringLiteral("flush-caches")}};
    if (id == QLatin1String("fontCache"))
        return MaintenanceCommand{QStringLiteral("/usr/bin/fc-cache"), {QStringLiteral("-r")}};
    if (id == QLatin1String("openWithList")) {
        const QString applications = places.dataHome() + QStringLiteral("/applications");
        return MaintenanceCommand{QStringLiteral("/usr/bin/update-desktop-database"), {applications}, applications};
    }
    // The database tool stops when the user's folder has no package folder,
    // as for anyone who never installed a file type of their own.
    if (id == QLatin1String("fileTypes")) {
        const QString mime = places.dataHome() + QStringLiteral("/mime");
        return MaintenanceCommand{
            QStringLiteral("/usr/bin/update-mime-database"), {mime}, mime + QStringLiteral("/packages")};
    }
    return std::nullopt;
}

} // namespace platform
