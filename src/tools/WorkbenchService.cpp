/*
 * At quit, hands the clean-up of preview folders to the shared workbench.
 */
#include "tools/WorkbenchService.h"

#include "tools/FileWorkbench.h"

void WorkbenchService::stop()
{
    FileWorkbench::shared().removeTemporaryFolders();
}
