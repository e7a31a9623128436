/*
 * Answers both questions from the live state of the models at the moment of the call and stores
 * nothing. The junk model and the uninstaller come as pointers that may be null, and a null one
 * counts as idle.
 */
#include "app/AppBusy.h"

#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "foundation/DeleteQueue.h"
#include "organizer/FolderOrganizer.h"
#include "overview/CheckupModel.h"
#include "tools/FileWorkbench.h"

namespace AppBusy {

// A junk scan or a checkup on its own makes this true while changingFiles() stays false; a busy
// deletion queue on its own does the reverse.
bool any()
{
    const JunkModel *junk = CleaningPages::shared().junk();
    const UninstallerModel *uninstaller = AppsPages::shared().uninstaller();
    return (junk && (junk->cleaning() || junk->quickCleaning() || junk->scanning())) || CheckupModel::shared().running()
           || (uninstaller && uninstaller->phase() == UninstallerModel::Phase::removing)
           || FileWorkbench::shared().busy() || FolderOrganizer::shared().busy();
}

bool changingFiles()
{
    const JunkModel *junk = CleaningPages::shared().junk();
    const UninstallerModel *uninstaller = AppsPages::shared().uninstaller();
    return (junk && (junk->cleaning() || junk->quickCleaning()))
           || (uninstaller && uninstaller->phase() == UninstallerModel::Phase::removing)
           || FileWorkbench::shared().busy() || FolderOrganizer::shared().busy() || DeleteQueue::shared().isBusy();
}

} // namespace AppBusy
