#pragma once

#include "cleaning/JunkDeletionPlan.h"
#include "foundation/CleanRecord.h"

#include <QUuid>
#include <functional>
#include <optional>

// What the junk page's status card and review sheet ask of the rest of the
// application. The application installs these once at start; tests install
// their own.
struct JunkPageServices
{
    // Brings the items of a clean record back from the Trash; calls `done`
    // on the GUI thread once the attempt is over.
    std::function<void(const QUuid &recordID, std::function<void()> done)> undoClean;
    // Looks a clean record up in the clean history.
    std::function<std::optional<CleanRecord>(const QUuid &recordID)> findRecord;
    // Brings the first running copy of an application to the front.
    std::function<void(const QString &bundleID)> activateApp;
    // Re-checks that scanned files are unchanged (paths of those that changed).
    // Runs off the GUI thread.
    std::function<QSet<QString>(const QList<FileItem> &items)> changedItems;

    static JunkPageServices &shared();
};
