/*
 * Passes the service calls to the shared AppWatcher, whose start() may decline to run.
 */
#include "security/AppWatcherService.h"

#include "security/AppWatcher.h"

QString AppWatcherService::name() const
{
    return QStringLiteral("AppWatcher");
}

void AppWatcherService::start()
{
    AppWatcher::shared().start();
}

void AppWatcherService::stop()
{
    AppWatcher::shared().stop();
}
