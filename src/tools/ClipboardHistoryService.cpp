#include "tools/ClipboardHistoryService.h"

#include "foundation/PowerManager.h"
#include "tools/ClipboardHistory.h"

void ClipboardHistoryService::start()
{
    ClipboardHistory &history = ClipboardHistory::shared();
    QObject::connect(&PowerManager::shared(), &PowerManager::levelChanged, &history,
                     &ClipboardHistory::applyPowerPolicy, Qt::UniqueConnection);
    history.start();
}

void ClipboardHistoryService::stop()
{
    ClipboardHistory &history = ClipboardHistory::shared();
    history.stop();
    history.flush();
}
