/*
 * Forwards the service's start and stop to the one shared filer, which owns the timer and checks
 * the setting itself.
 */
#include "organizer/ScreenshotAutoVeskService.h"

#include "organizer/ScreenshotAutoVesk.h"

QString ScreenshotAutoVeskService::name() const
{
    return QStringLiteral("ScreenshotAutoVesk");
}

void ScreenshotAutoVeskService::start()
{
    ScreenshotAutoVesk::shared().start();
}

void ScreenshotAutoVeskService::stop()
{
    ScreenshotAutoVesk::shared().stop();
}
