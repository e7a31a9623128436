#pragma once

#include "foundation/CleanRecord.h"

#include <QObject>
#include <QStringList>
#include <QUuid>
#include <optional>

struct RemoveResult;

// Writes the clean record of a removal run and announces it. The stored
// history and the mascot's flavour collection listen to `recordWritten`;
// nothing here knows who they are.
class CleanRecords : public QObject
{
    Q_OBJECT
public:
    static CleanRecords &shared();

    // Builds the record of `result` under `title`, announces it and returns
    // its id; none (and no announcement) when the run removed nothing that
    // still existed.
    std::optional<QUuid> write(const RemoveResult &result, const QString &title);

signals:
    // Emitted on the thread that wrote the record (the main thread for the
    // deletion engine and the junk clean-up): a listener connected directly
    // has the record before `write` returns. `removedPaths` are the items
    // counted in the record.
    void recordWritten(const CleanRecord &record, const QStringList &removedPaths);

private:
    CleanRecords() = default;
};
