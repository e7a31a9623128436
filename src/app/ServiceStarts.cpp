// The start and stop operations of the feature subsystems' services, by the
// names the launch and shutdown sequences call. Compiled into the program
// (which links every subsystem), so the application shell itself depends on
// none of them. A service that exists adds its line here.
#include "app/ServiceStarts.h"

#include "app/ServiceHooks.h"
#include "care/PowerManager.h"

void ServiceStarts::registerAll(ServiceHooks &hooks)
{
    hooks.set(QStringLiteral("PowerManager.start"), [] { PowerManager::shared().start(); });
}
