/*
 * Forwards start and stop to the one shared LidDepth instance.
 */
#include "sensors/LidDepthService.h"

#include "sensors/LidDepth.h"

void LidDepthService::start()
{
    LidDepth::shared().start();
}

void LidDepthService::stop()
{
    LidDepth::shared().stop();
}
