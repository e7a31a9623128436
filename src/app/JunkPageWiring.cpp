#include "app/JunkPageWiring.h"

#include "app/AppState.h"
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
        AppState::shared().undoClean(recordID).then(&AppState::shared(), [done] { done(); });
    };
    services.findRecord = &CleanHistory::find;
    services.openFullDiskAccess = [] { AppState::shared().openFullDiskAccessSettings(); };
    services.reveal = [](const QString &path) { platform::revealInFileManager(path); };
}

} // namespace JunkPageWiring
