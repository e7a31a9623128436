/*
 * Registers one command whose handler fetches the shared uninstaller only when it runs, so the
 * handler itself holds no pointer to a page model; the argument is read as a string.
 */
#include "apps/AppsCommands.h"

#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "foundation/CommandRegistry.h"

void registerAppsCommands(CommandRegistry &registry)
{
    registry.add({QStringLiteral("apps.uninstall"), QStringLiteral("卸载"), QStringLiteral("Uninstall"),
                  QStringLiteral("trash"), std::nullopt, [](const QVariant &app) {
                      AppsPages::shared().uninstaller()->openInUninstaller(app.toString(),
                                                                           UninstallerModel::Mode::uninstall);
                  }});
}
