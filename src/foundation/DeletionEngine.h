#pragma once

#include "foundation/CancelFlag.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionProtection.h"
#include "foundation/FileItem.h"
#include "foundation/RemoveResult.h"
#include "foundation/Task.h"
#include "foundation/UndoPair.h"
#include "platform/Trash.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// The one place that removes the files and folders the scans offered. Every
// feature hands its items to `run` and gets a RemoveResult back; runs take
// turns through DeleteQueue, and every item is checked just before it is
// touched: cancellation, protection, a running owner, the caller's own veto and
// the scan-time snapshot.
namespace DeletionEngine {

using PathReason = RemoveResult::PathReason;

// A caller's last word on one item: a text vetoes it and becomes its reason.
using Check = std::function<std::optional<QString>(const FileItem &)>;

// What one removal pass hands back to `run`.
struct RemovalOutcome
{
    QList<FileItem> removed;
    QList<FileItem> refused; // no permission
    QList<PathReason> failures;
    QList<UndoPair> undo;
    qint64 trashedBytes = 0;
    QList<PathReason> skips; // also in failures
    QStringList missing;
};

// What the administrator pass hands back.
struct AdminOutcome
{
    QList<FileItem> removed;
    QList<UndoPair> undo; // empty for permanent deletion
    QList<PathReason> failures;
    QList<PathReason> skips; // also in failures
};

struct RunRequest
{
    QList<FileItem> items;
    DeleteMode mode = DeleteMode::trash;
    std::optional<QString> recordTitle;  // none: no clean record
    bool retryAsAdministrator = false;
    bool returnPermissionFailures = false; // wins over retryAsAdministrator
    Check check;
};

// A run handed to the engine: its result arrives on the main thread.
class Run
{
public:
    QFuture<RemoveResult> result() const { return m_result; }
    // Cancels the run: a waiting run leaves the queue at once and reports
    // every item "Cancelled"; a running one stops before its next item.
    void cancel() const;

private:
    friend Run run(RunRequest request);
    struct State;
    std::shared_ptr<State> d;
    QFuture<RemoveResult> m_result;
};

// Removes the items of `request` in their own turn. Call on the main thread;
// the per-item work runs on a worker thread, the administrator retry (when
// asked for) on the main thread. Nothing throws: every item ends in removed
// (possibly as already missing), failed (skipped as the subset refused by the
// engine's own checks), permissionRetry, or is dropped as lying inside another
// selected item. The run also follows the calling thread's current task.
Run run(RunRequest request);

// The per-item pass, in the given order. Synchronous; runs on a worker thread.
RemovalOutcome remove(const QList<FileItem> &items, DeleteMode mode, const CancelFlag &cancel,
                      const QStringList &exclusions, const Check &check);

// Drops items that lie inside other items, and duplicates, by canonical path;
// the kept items come shortest path first.
QList<FileItem> dropCovered(const QList<FileItem> &items);

// Moves one item into the user's Trash and gives its new location.
platform::TrashMove trashItem(const QString &path);

// The administrator retry of items refused for lack of permission: each item is
// checked again, one guarded shell line is built for all of them and run once
// through AdminShell, and the file system is then inspected item by item.
AdminOutcome moveToTrash(const QList<FileItem> &items, const QStringList &exclusions, const Check &check,
                         const CancelFlag &cancel);
AdminOutcome deletePermanently(const QList<FileItem> &items, const QStringList &exclusions,
                               const Check &check, const CancelFlag &cancel);

// `action` guarded by the item's scan-time identity: it runs only while the
// path still names the same device and inode. Unchanged for an item without
// a snapshot.
QString adminCommand(const FileItem &item, const QString &action);

// Reason texts, by the language rule.
QString cancelledText();
QString protectedText();
QString changedText();
QString accessDeniedText();
QString adminCancelledText();
QString blockedMoveText();
QString blockedDeletionText();

} // namespace DeletionEngine
