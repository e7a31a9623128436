#include "app/JunkPageWiring.h"

#include "app/Messages.h"
#include "app/WindowState.h"
#include "cleaning/JunkModel.h"
#include "cleaning/JunkPageServices.h"
#include "overview/CleanHistory.h"
#include "platform/FileViewer.h"

namespace JunkPageWiring {

void install()
{
    JunkPageServices &services = JunkPageServices::shared();
    services.runCleanup = [](JunkModel *model, const JunkDeletionPlan &plan, bool rescan, bool adminRetry) {
        model->runCleanup(plan, rescan, adminRetry);
    };
    services.undoClean = [](const QUuid &recordID, std::function<void()> done) {
        Messages::shared().undoClean(recordID).then(&Messages::shared(), [done] { done(); });
    };
    services.findRecord = &CleanHistory::find;
    services.openFullDiskAccess = [] { WindowState::shared().openFullDiskAccessSettings(); };
    services.reveal = [](const QString &path) { platform::revealInFileManager(path); };
}

} // namespace JunkPageWiring
