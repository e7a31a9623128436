#include "app/PlannedModules.h"

#include "app/PlannedServices.h"
#include "foundation/Contributions.h"

void registerPlanned(Contributions &)
{
    // Every planned subsystem of this build has arrived; one not built yet
    // adds its named pages and its place among the services here.
}
