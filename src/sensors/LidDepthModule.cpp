#include "sensors/LidDepthModule.h"

#include "foundation/Contributions.h"
#include "sensors/LidDepthService.h"

void registerLidDepth(Contributions &contributions)
{
    contributions.addService<LidDepthService>(2, ServiceGate::notInSafeMode());
}
