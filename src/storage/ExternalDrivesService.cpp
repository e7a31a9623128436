/*
 * Forwards the service's start to the one shared ExternalDrives object.
 */
#include "storage/ExternalDrivesService.h"

#include "storage/ExternalDrives.h"

QString ExternalDrivesService::name() const
{
    return QStringLiteral("ExternalDrives");
}

void ExternalDrivesService::start()
{
    ExternalDrives::shared().start();
}
