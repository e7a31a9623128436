/*
 * Forwards the service's start and stop to the one shared monitor, holding no state itself.
 */
#include "care/BatteryCareService.h"

#include "care/BatteryCareMonitor.h"

QString BatteryCareService::name() const
{
    return QStringLiteral("BatteryCareMonitor");
}

void BatteryCareService::start()
{
    BatteryCareMonitor::shared().start();
}

void BatteryCareService::stop()
{
    BatteryCareMonitor::shared().stop();
}
