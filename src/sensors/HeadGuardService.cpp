/*
 * Starts and stops the head guard it was given, or the shared one when it was given none.
 */
#include "sensors/HeadGuardService.h"

#include "sensors/HeadGuard.h"

HeadGuardService::HeadGuardService() = default;

HeadGuardService::HeadGuardService(HeadGuard &guard)
    : m_guard(&guard)
{
}

void HeadGuardService::start()
{
    (m_guard ? *m_guard : HeadGuard::shared()).start();
}

void HeadGuardService::stop()
{
    (m_guard ? *m_guard : HeadGuard::shared()).stop();
}
