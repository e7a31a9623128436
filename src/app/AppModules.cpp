/*
 * Passes one Contributions object through a fixed list of module registration functions and keeps
 * the filled result for the whole process. registerAll() only adds to the object it is given, so
 * it can fill a separate one, while contributions() runs it once on its own object and hands out a
 * read-only reference. A new module needs both its include and a line in the list.
 */
#include "app/AppModules.h"

#include "app/PlannedModules.h"
#include "app/ShellModule.h"
#include "apps/AppsModule.h"
#include "capture/CaptureModule.h"
#include "care/CareModule.h"
#include "cleaning/CleaningModule.h"
#include "design/DesignModule.h"
#include "foundation/Contributions.h"
#include "mascot/MascotModule.h"
#include "menubar/MenuBarModule.h"
#include "monitor/MonitorModule.h"
#include "notch/NotchModule.h"
#include "organizer/OrganizerModule.h"
#include "overview/OverviewModule.h"
#include "photos/PhotosModule.h"
#include "product/ProductModule.h"
#include "security/SecurityModule.h"
#include "sensors/HeadGuardModule.h"
#include "sensors/LidDepthModule.h"
#include "storage/StorageModule.h"
#include "tools/ToolsModule.h"
#include "widgets/WidgetsModule.h"

namespace AppModules {

void registerAll(Contributions &contributions)
{
    registerShell(contributions);
    registerDesign(contributions);
    registerMascot(contributions);
    registerCare(contributions);
    registerMonitor(contributions);
    registerNotch(contributions);
    registerMenuBar(contributions);
    registerCleaning(contributions);
    registerApps(contributions);
    registerStorage(contributions);
    registerPhotos(contributions);
    registerOrganizer(contributions);
    registerSecurity(contributions);
    registerTools(contributions);
    registerCapture(contributions);
    registerOverview(contributions);
    registerWidgets(contributions);
    registerHeadGuard(contributions);
    registerLidDepth(contributions);
    registerProduct(contributions);
    // What is not built yet holds its place last.
    registerPlanned(contributions);
}

const Contributions &contributions()
{
    // The lambda lets the object be filled while non-const and stay const afterwards. A static
    // local is initialised once even when several threads arrive together, but a registration
    // function must not call contributions(): it would re-enter this initialisation.
    static const Contributions all = [] {
        Contributions c;
        registerAll(c);
        return c;
    }();
    return all;
}

} // namespace AppModules
