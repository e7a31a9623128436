/*
 * Builds the clean-up on first use, by a tick or by a caller, and applies the stored wiring
 * whether it arrives before or after that moment.
 */
#include "cleaning/AutoCleanService.h"

#include "cleaning/AutoClean.h"
#include "cleaning/CleaningPages.h"
#include "foundation/Notifier.h"

// Defined here because deleting through the unique_ptr needs AutoClean as a complete type.
AutoCleanService::AutoCleanService() = default;
AutoCleanService::~AutoCleanService() = default;

AutoClean &AutoCleanService::autoClean()
{
    if (!m_autoClean) {
        m_autoClean = std::make_unique<AutoClean>(*CleaningPages::shared().junk(), Notifier::shared());
        if (m_wiring)
            m_wiring(*m_autoClean);
    }
    return *m_autoClean;
}

void AutoCleanService::setWiring(std::function<void(AutoClean &)> wiring)
{
    m_wiring = std::move(wiring);
    if (m_autoClean && m_wiring)
        m_wiring(*m_autoClean);
}

void AutoCleanService::tick()
{
    autoClean().tick();
}
