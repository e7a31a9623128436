/*
 * Keeps one AutoClean, built on first use from the shared junk object and notifier, and hands it
 * each tick; it is wired to the system status before its first tick.
 */
#include "app/AutoCleanService.h"

#include "app/ShellWiring.h"
#include "app/SystemStatus.h"
#include "cleaning/AutoClean.h"
#include "cleaning/CleaningPages.h"
#include "foundation/Notifier.h"

AutoCleanService::AutoCleanService() = default;
AutoCleanService::~AutoCleanService() = default;

AutoClean &AutoCleanService::autoClean()
{
    if (!m_autoClean) {
        m_autoClean = std::make_unique<AutoClean>(*CleaningPages::shared().junk(), Notifier::shared());
        ShellWiring::connectAutoClean(*m_autoClean, SystemStatus::shared());
    }
    return *m_autoClean;
}

void AutoCleanService::tick()
{
    autoClean().tick();
}
