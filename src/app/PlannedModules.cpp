#include "app/PlannedModules.h"

#include "app/PlannedServices.h"
#include "foundation/Contributions.h"

void registerPlanned(Contributions &contributions)
{
    contributions.addService<AgendaService>(3, {});
}
