/*
 * Passes the service list's start and stop on to the shared guard, keeping no state itself.
 */
#include "security/ChangeGuardService.h"

#include "security/ChangeGuard.h"

QString ChangeGuardService::name() const
{
    return QStringLiteral("ChangeGuard");
}

void ChangeGuardService::start()
{
    ChangeGuard::shared().start();
}

void ChangeGuardService::stop()
{
    ChangeGuard::shared().stop();
}
