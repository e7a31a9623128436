// The start and stop operations of the feature subsystems' services, by the
// names the launch and shutdown sequences call. Compiled into the program
// (which links every subsystem), so the application shell itself depends on
// none of them. A service that exists adds its line here.
#include "app/ServiceStarts.h"

#include "app/AppState.h"
#include "app/MainWindowHandlers.h"
#include "app/ServiceHooks.h"
#include "care/PowerManager.h"
#include "design/MotionPolicy.h"
#include "notch/NotchController.h"

void ServiceStarts::registerAll(ServiceHooks &hooks)
{
    hooks.set(QStringLiteral("revealArmed"), [] { MotionPolicy::shared()->setRevealArmed(true); });
    hooks.set(QStringLiteral("JunkModel.startScan"), [] { AppState::shared().junk()->startScan(); });
    hooks.set(QStringLiteral("PowerManager.start"), [] { PowerManager::shared().start(); });
    hooks.set(QStringLiteral("NotchController.start"), [] { NotchController::shared().start(); });
    // The main window's own: "AppState.showMainWindow" and the memory trim
    // 2 s after the main window closes ("MemoryTrim.relieve").
    MainWindowHandlers::registerHooks(hooks);
}
