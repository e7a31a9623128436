/*
 * Passes start and stop on to the shared history, stopping it before the final flush.
 */
#include "tools/ClipboardHistoryService.h"

#include "tools/ClipboardHistory.h"

void ClipboardHistoryService::start()
{
    ClipboardHistory::shared().start();
}

void ClipboardHistoryService::stop()
{
    ClipboardHistory &history = ClipboardHistory::shared();
    history.stop();
    history.flush();
}
