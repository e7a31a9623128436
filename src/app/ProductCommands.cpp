/*
 * Fills the registry module by module, then adds the update check itself. The shell and notch
 * commands get a callback that puts their toast into the shared Messages; the shell commands also
 * act on the shared Navigation and WindowState.
 */
#include "app/ProductCommands.h"

#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/ProductServices.h"
#include "app/ShellCommands.h"
#include "app/WindowState.h"
#include "apps/AppsCommands.h"
#include "capture/CaptureModule.h"
#include "cleaning/CleaningCommands.h"
#include "foundation/CommandRegistry.h"
#include "notch/NotchCommands.h"
#include "overview/OverviewCommands.h"
#include "product/UpdaterService.h"
#include "storage/StorageCommands.h"
#include "tools/ToolCommands.h"

void registerProductCommands(CommandRegistry &registry, ProductServices &services)
{
    registerShellCommands(registry, Navigation::shared(), WindowState::shared(),
                          [](const Toast &toast) { Messages::shared().setToast(toast); });
    registerCleaningCommands(registry);
    registerOverviewCommands(registry);
    registerStorageCommands(registry);
    registerAppsCommands(registry);
    registerNotchCommands(registry, [](const Toast &toast) { Messages::shared().setToast(toast); });
    registerToolCommands(registry);
    registerCaptureCommands(registry);
    // A check the user asked for.
    registry.add({QStringLiteral("update.check"), QStringLiteral("检查 App 更新"), QStringLiteral("Check for Updates"),
                  QStringLiteral("arrow.triangle.2.circlepath"), std::nullopt,
                  [&updater = services.updater()](const QVariant &) { updater.check(); }});
}
