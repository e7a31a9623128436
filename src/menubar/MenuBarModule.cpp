#include "menubar/MenuBarModule.h"

#include "foundation/Contributions.h"
#include "menubar/StatusBarController.h"
#include "monitor/MenuBarSettings.h"

void registerMenuBar(Contributions &contributions)
{
    contributions.addService<StatusBarController>(1, ServiceGate{&MenuBarSettings::menuBarEnabled, false});
}
