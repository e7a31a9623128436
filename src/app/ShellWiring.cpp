#include "app/ShellWiring.h"

#include "app/Messages.h"
#include "apps/AppsPages.h"
#include "apps/UpdatesModel.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "overview/CleanHistory.h"
#include "storage/DiskMapModel.h"
#include "storage/StoragePages.h"

#include <QPointer>

namespace ShellWiring {

void connectCleanup(JunkModel &junk, Messages &messages)
{
    QObject::connect(&junk, &JunkModel::cleanupReported, &messages, [&messages](const RemoveResult &result) {
        messages.reportCleanup(result);
        messages.setToast(std::nullopt);
    });
    QObject::connect(&junk, &JunkModel::restoreRequested, &messages, [&junk, &messages](const QUuid &recordID) {
        QPointer<JunkModel> model(&junk);
        messages.undoClean(recordID).then(&messages, [model, recordID] {
            // Still undoable: something is left in the Trash, the page keeps
            // its result; what came back leaves the list either way.
            const std::optional<CleanRecord> record = CleanHistory::find(recordID);
            if (model)
                model->restoreFinished(recordID, !(record && record->isUndoable()));
        });
    });
    QObject::connect(&CleanHistory::shared(), &CleanHistory::trashedItemsPurged, &junk, &JunkModel::recordPurged);
}

void connectCleanup(DiskMapModel &diskMap, Messages &messages)
{
    QObject::connect(&diskMap, &DiskMapModel::cleanupReported, &messages,
                     [&messages](const RemoveResult &result, const QString &title) {
                         messages.reportCleanup(result, title);
                     });
}

void connectUpdates(UpdatesModel &updates, Messages &messages)
{
    QObject::connect(&updates, &UpdatesModel::toastRequested, &messages, [&messages](const Toast &toast) { messages.setToast(toast); });
}

void connectShared()
{
    static const bool connected = [] {
        connectCleanup(*CleaningPages::shared().junk(), Messages::shared());
        connectCleanup(*StoragePages::shared().diskMap(), Messages::shared());
        connectUpdates(*AppsPages::shared().updates(), Messages::shared());
        return true;
    }();
    Q_UNUSED(connected);
}

} // namespace ShellWiring
