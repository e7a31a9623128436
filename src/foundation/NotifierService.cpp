/*
 * Gives the shared notifier its click targets before setUp() starts listening for clicks.
 */
#include "foundation/NotifierService.h"

NotifierService::NotifierService(Notifier::Targets targets)
    : m_targets(std::move(targets))
{
}

void NotifierService::start()
{
    Notifier &notifier = Notifier::shared();
    notifier.setTargets(m_targets);
    notifier.setUp();
}
