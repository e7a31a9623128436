/*
 * Passes the service's start and user checks to the shared Updater.
 */
#include "product/UpdaterService.h"

#include "product/Updater.h"

void UpdaterService::start()
{
    Updater::shared().start();
}

void UpdaterService::check()
{
    Updater::shared().check(true);
}
