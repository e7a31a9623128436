/*
 * Forwards the service list's start and stop to the one shared notch controller.
 */
#include "notch/NotchService.h"

#include "notch/NotchController.h"

QString NotchService::name() const
{
    return QStringLiteral("NotchController");
}

void NotchService::start()
{
    NotchController::shared().start();
}

void NotchService::stop()
{
    NotchController::shared().stop();
}
