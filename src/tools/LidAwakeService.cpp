/*
 * Hands both service hooks to the shared QuickToolsModel; only stop() asks for restoring.
 */
#include "tools/LidAwakeService.h"

#include "tools/QuickToolsModel.h"

void LidAwakeService::start()
{
    QuickToolsModel::shared().checkLidAwake(false);
}

void LidAwakeService::stop()
{
    QuickToolsModel::shared().checkLidAwake(true);
}
