#include "mascot/MascotModule.h"

#include "foundation/Contributions.h"
#include "mascot/PemmoRhythmService.h"

void registerMascot(Contributions &contributions)
{
    contributions.addService<PemmoRhythmService>(1, {});
}
