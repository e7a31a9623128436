#pragma once

#include "foundation/FileItem.h"
#include "foundation/RemoveResult.h"
#include "foundation/UndoPair.h"

#include <QFuture>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

// What a free-up plan needs from the rest of the program: the junk scan and
// its clean-up, the clean history's Trash bookkeeping and the status
// figures. The application provides it; tests provide their own.
class FreeUpHost
{
public:
    // The junk side of one plan: the selected, removable junk as one
    // deletion plan to the Trash.
    class JunkPlan
    {
    public:
        virtual ~JunkPlan() = default;
        // Its items, later duplicates of a path dropped.
        virtual QList<FileItem> items() const = 0;
        virtual qint64 totalBytes() const = 0;
        // Runs the plan narrowed to `urls` through the junk clean-up (which
        // records it and scans again). None when the clean-up did not start.
        virtual QFuture<std::optional<RemoveResult>> run(const QSet<QString> &urls) = 0;
    };

    virtual ~FreeUpHost() = default;

    // Waits for a first junk scan when none has finished and none runs, then
    // the plan of the selected junk outside the review and always-permanent
    // categories, as the categories stand. Null when there is no junk.
    virtual QFuture<std::shared_ptr<JunkPlan>> junkPlan() = 0;
    // Clean records with items still in the Trash, and an estimate of their
    // bytes there. They read the file system: call them off the GUI thread.
    virtual QSet<QUuid> recordIDsInTrash() const = 0;
    virtual qint64 pendingTrashBytes() const = 0;
    // Deletes a record's items still in the Trash for good; the bytes freed.
    virtual QFuture<qint64> purgeTrashed(const QUuid &recordID) = 0;
    // The undo pairs of the given records, in the history's order.
    virtual QList<UndoPair> trashedPairs(const QList<QUuid> &recordIDs) const = 0;
    // Reads the disk and memory figures again.
    virtual void refreshStatus() = 0;
};
