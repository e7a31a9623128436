#include "app/ShellWiring.h"

#include "app/Messages.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "overview/CleanHistory.h"

namespace ShellWiring {

void connectCleanup(JunkModel &junk, Messages &messages)
{
    QObject::connect(&junk, &JunkModel::cleanupReported, &messages, [&messages](const RemoveResult &result) {
        messages.reportCleanup(result);
        messages.setToast(std::nullopt);
    });
    QObject::connect(&CleanHistory::shared(), &CleanHistory::trashedItemsPurged, &junk, &JunkModel::recordPurged);
}

void connectShared()
{
    static const bool connected = [] {
        connectCleanup(*CleaningPages::shared().junk(), Messages::shared());
        return true;
    }();
    Q_UNUSED(connected);
}

} // namespace ShellWiring
