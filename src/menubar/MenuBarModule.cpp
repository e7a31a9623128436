/*
 * Adds the menu bar's icons page, with its toolbox texts and search words, and two services to the
 * program's contributions.
 */
#include "menubar/MenuBarModule.h"

#include "foundation/Contributions.h"
#include "menubar/MenuBarManager.h"
#include "menubar/StatusBarController.h"
#include "monitor/MenuBarSettings.h"

void registerMenuBar(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("menuBarIcons"),
        .view = QStringLiteral("qrc:/Vesk/Menubar/qml/pages/MenuBarIcons.qml"),
        .toolboxZh = QString::fromUtf8("整理菜单栏图标"),
        .toolboxEn = QString::fromUtf8("Organize menu bar icons"),
        .searchWords = Contributions::words({"菜单栏", "menu bar"}),
    });
    // The controller's install() tests the same switch again, so a start while it is off makes no
    // item.
    contributions.addService<StatusBarController>(1, ServiceGate{&MenuBarSettings::menuBarEnabled, false});
    // Starts only behind "menuBarManagerEnabled", which it reads itself.
    contributions.addService<MenuBarManagerService>(2, {});
}
