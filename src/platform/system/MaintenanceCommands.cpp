#include "platform/system/MaintenanceCommands.h"

namespace platform {

std::optional<MaintenanceCommand> maintenanceCommand(const QString &id, const QString &home)
{
    if (id == QLatin1String("flushDNS"))
        return MaintenanceCommand{QStringLiteral("/usr/bin/resolvectl"), {QStringLiteral("flush-caches")}};
    if (id == QLatin1String("fontCache"))
        return MaintenanceCommand{QStringLiteral("/usr/bin/fc-cache"), {QStringLiteral("-r")}};
    if (id == QLatin1String("openWithList"))
        return MaintenanceCommand{QStringLiteral("/usr/bin/update-desktop-database"),
                                  {home + QStringLiteral("/.local/share/applications")}};
    if (id == QLatin1String("fileTypes"))
        return MaintenanceCommand{QStringLiteral("/usr/bin/update-mime-database"),
                                  {home + QStringLiteral("/.local/share/mime")}};
    return std::nullopt;
}

} // namespace platform
