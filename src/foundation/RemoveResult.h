#pragma once

#include "foundation/FileItem.h"
#include "foundation/UndoPair.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <utility>

// The outcome of one removal run. Paths are absolute.
struct RemoveResult
{
    using PathReason = std::pair<QString, QString>; // (path, reason text)
    using PathBytes = std::pair<QString, qint64>;   // (path, bytes)

    QStringList removed;             // now gone from their place (trashed or deleted)
    QList<PathReason> failed;        // could not be removed
    qint64 freed = 0;                // bytes freed in total
    QList<UndoPair> trashed;         // pairs of the items moved to the Trash
    std::optional<QUuid> recordID;   // the clean record written for this run
    QList<FileItem> permissionRetry; // refused for lack of permission; may be retried as administrator
    qint64 trashedBytes = 0;         // the part of `freed` that went to the Trash
    QList<PathReason> skipped;       // left alone, with the reason
    QStringList missing;             // no longer existed
    QStringList occupied;            // undo: original places already taken, left alone
    // Folders deleted for good only in part (an entry inside could not go):
    // each with the bytes still in it. What went of them counts in `freed`;
    // they are also in `failed` or `permissionRetry`.
    QList<PathBytes> partlyRemoved;

    // One line about the run: how many items went, and how many were skipped,
    // failed or already gone (the parts that are zero are left out, except
    // the first).
    QString summary() const;
};
