/*
 * Registers the six applications pages, each as an id paired with the resource path of the QML
 * file that shows it. Only strings are handed over, so this code touches no page model.
 */
#include "apps/AppsModule.h"

#include "foundation/Contributions.h"

void registerApps(Contributions &contributions)
{
    // A path here must match the file's place in the built-in resources, since the compiler cannot
    // check the string.
    contributions.addPage({
        .id = QStringLiteral("uninstaller"),
        .view = QStringLiteral("qrc:/Vesk/Apps/qml/pages/UninstallerPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("updates"),
        .view = QStringLiteral("qrc:/Vesk/Apps/qml/pages/UpdatesPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("extensions"),
        .view = QStringLiteral("qrc:/Vesk/Apps/qml/pages/ExtensionsPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("loginItems"),
        .view = QStringLiteral("qrc:/Vesk/Apps/qml/pages/LoginItemsPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("plugins"),
        .view = QStringLiteral("qrc:/Vesk/Apps/qml/pages/PluginsPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("packages"),
        .view = QStringLiteral("qrc:/Vesk/Apps/qml/pages/PackagesPage.qml"),
    });
}
