/*
 * Passes the service list's start call on to the shared PowerManager.
 */
#include "care/PowerService.h"

#include "foundation/PowerManager.h"

QString PowerService::name() const
{
    return QStringLiteral("PowerManager");
}

void PowerService::start()
{
    PowerManager::shared().start();
}
