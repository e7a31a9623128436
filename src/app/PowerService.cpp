/*
 * Starts the shared PowerManager under the name the launch order lists.
 */
#include "app/PowerService.h"

#include "care/PowerManager.h"

QString PowerService::name() const
{
    return QStringLiteral("PowerManager");
}

void PowerService::start()
{
    PowerManager::shared().start();
}
