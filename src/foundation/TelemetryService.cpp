/*
 * Passes the service's launch on to whichever Telemetry instance is currently shared.
 */
#include "foundation/TelemetryService.h"

#include "foundation/Telemetry.h"

void TelemetryService::start()
{
    Telemetry::shared().start();
}
