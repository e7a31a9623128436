/*
 * Fills in the junk page's two hooks, so install() has to run before the page uses them.
 */
#include "app/JunkPageWiring.h"

#include "app/Messages.h"
#include "cleaning/JunkPageServices.h"
#include "overview/CleanHistory.h"

namespace JunkPageWiring {

void install()
{
    JunkPageServices &services = JunkPageServices::shared();
    services.undoClean = [](const QUuid &recordID, std::function<void()> done) {
        // `done` is called in the thread of Messages, after the undo has finished.
        Messages::shared().undoClean(recordID).then(&Messages::shared(), [done] { done(); });
    };
    services.findRecord = &CleanHistory::find;
}

} // namespace JunkPageWiring
