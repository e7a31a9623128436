/*
 * Hands the launch call on to the shared rhythm object and keeps no state itself.
 */
#include "mascot/PemmoRhythmService.h"

#include "mascot/PemmoRhythm.h"

void PemmoRhythmService::start()
{
    PemmoRhythm::shared().start();
}
