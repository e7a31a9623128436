/*
 * Forwards the service's start and stop to the shared WindowSnap object.
 */
#include "tools/WindowSnapService.h"

#include "tools/WindowSnap.h"

void WindowSnapService::start()
{
    WindowSnap::shared().start();
}

void WindowSnapService::stop()
{
    WindowSnap::shared().stop();
}
