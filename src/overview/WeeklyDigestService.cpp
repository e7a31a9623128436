/*
 * Forwards the service's start and stop to the shared digest.
 */
#include "overview/WeeklyDigestService.h"

#include "overview/WeeklyDigest.h"

void WeeklyDigestService::start()
{
    WeeklyDigest::shared().start();
}

void WeeklyDigestService::stop()
{
    WeeklyDigest::shared().stop();
}
