#include "app/ShellWiring.h"

#include "app/Messages.h"
#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "overview/CleanHistory.h"
#include "security/AppWatcher.h"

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

void connectUninstaller(UninstallerModel &uninstaller, Messages &messages)
{
    uninstaller.setSuppressRemovalNotice([](const QString &path) { AppWatcher::shared().suppress.insert(path); });
    QObject::connect(&uninstaller, &UninstallerModel::cleanupReported, &messages, [&messages](const RemoveResult &result) {
        messages.reportCleanup(result);
        messages.setToast(std::nullopt);
    });
    QObject::connect(&uninstaller, &UninstallerModel::undoRequested, &messages, [&uninstaller, &messages](const QUuid &recordID) {
        QPointer<UninstallerModel> model(&uninstaller);
        messages.undoClean(recordID).then(&messages, [model] {
            if (model)
                model->loadApps(true);
        });
    });
    QObject::connect(&uninstaller, &UninstallerModel::purgeRequested, &messages, [&uninstaller, &messages](const QUuid &recordID) {
        QPointer<UninstallerModel> model(&uninstaller);
        messages.purgeTrashedItems(recordID).then(&messages, [model, recordID] {
            // Released once nothing of the record is left to restore.
            const std::optional<CleanRecord> record = CleanHistory::find(recordID);
            if (model)
                model->purgeFinished(recordID, !(record && record->isUndoable()));
        });
    });
}

void connectShared()
{
    static const bool connected = [] {
        connectCleanup(*CleaningPages::shared().junk(), Messages::shared());
        connectUninstaller(*AppsPages::shared().uninstaller(), Messages::shared());
        return true;
    }();
    Q_UNUSED(connected);
}

} // namespace ShellWiring
