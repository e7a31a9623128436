#include "foundation/DeletionEngine.h"

#include "foundation/AdminShell.h"
#include "foundation/CleanRecord.h"
#include "foundation/DeleteQueue.h"
#include "foundation/FS.h"
#include "foundation/FileSnapshot.h"
#include "foundation/ItemOwners.h"
#include "foundation/Lang.h"
#include "foundation/OutermostPaths.h"
#include "foundation/UserTrash.h"
#include "platform/FileOps.h"
#include "platform/SystemPaths.h"
#include "platform/ToolPaths.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPromise>
#include <QSet>
#include <QtConcurrent>

namespace DeletionEngine {

// ---------------------------------------------------------------- texts

QString cancelledText() { return Lang::pick("已取消", "Cancelled"); }
QString protectedText() { return Lang::pick("受保护的路径", "Protected path"); }
QString changedText()
{
    return Lang::pick("文件有变化，已跳过；请重新扫描后再核对",
                      "File changed since scan — skipped; rescan and review again");
}
QString accessDeniedText()
{
    return Lang::pick("权限不足；请检查完全磁盘访问权限、文件锁定或管理员权限后重试",
                      "Access denied; check Full Disk Access, file locks or administrator permissions, then retry");
}
QString adminCancelledText() { return Lang::pick("需要管理员权限，已取消", "Administrator permission cancelled"); }
QString blockedMoveText()
{
    return Lang::pick("系统阻止了移动（可能需要完全磁盘访问权限）", "Blocked by macOS (Full Disk Access may be required)");
}
QString blockedDeletionText()
{
    return Lang::pick("系统阻止了删除（可能需要完全磁盘访问权限）", "Blocked by macOS (Full Disk Access may be required)");
}

namespace {

// "Skip with text t": a failure that is also a skip.
template<typename Outcome>
void skip(Outcome &out, const FileItem &item, const QString &text)
{
    out.failures.append({item.url, text});
    out.skips.append({item.url, text});
}

// The path as the shell must see it: keys carry "/private" where the host may not.
QString shellPath(const QString &path)
{
    return AdminShell::quote(platform::openablePath(path));
}

// The checks both administrator operations make before planning an item;
// true when the item may be planned.
bool passesAdminChecks(AdminOutcome &out, const FileItem &item, const QStringList &exclusions, const Check &check,
                       const CancelFlag &cancel)
{
    if (cancel.isCancelled()) {
        skip(out, item, cancelledText());
        return false;
    }
    if (const std::optional<QString> reason = liveBlockReason(item)) {
        skip(out, item, *reason);
        return false;
    }
    if (check) {
        if (const std::optional<QString> veto = check(item)) {
            skip(out, item, *veto);
            return false;
        }
    }
    if (isProtected(item.url, exclusions)) {
        skip(out, item, protectedText());
        return false;
    }
    if (item.snapshot && !FileSnapshot::matchesCurrent(item.url, *item.snapshot)) {
        skip(out, item, changedText());
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- the pass

platform::TrashMove trashItem(const QString &path)
{
    return UserTrash::service().moveItem(path);
}

QList<FileItem> dropCovered(const QList<FileItem> &items)
{
    QStringList paths;
    paths.reserve(items.size());
    for (const FileItem &item : items)
        paths.append(item.url);
    QList<FileItem> kept;
    const QList<qsizetype> indices = outermostPaths(paths);
    kept.reserve(indices.size());
    for (const qsizetype index : indices)
        kept.append(items[index]);
    return kept;
}

RemovalOutcome remove(const QList<FileItem> &items, DeleteMode mode, const CancelFlag &cancel,
                      const QStringList &exclusions, const Check &check)
{
    RemovalOutcome out;
    for (const FileItem &item : items) {
        if (cancel.isCancelled()) {
            skip(out, item, cancelledText());
            continue;
        }
        if (isProtected(item.url, exclusions)) {
            skip(out, item, protectedText());
            continue;
        }
        if (const std::optional<QString> reason = liveBlockReason(item)) {
            skip(out, item, *reason);
            continue;
        }
        if (check) {
            if (const std::optional<QString> veto = check(item)) {
                skip(out, item, *veto);
                continue;
            }
        }
        if (cancel.isCancelled()) {
            skip(out, item, cancelledText());
            continue;
        }

        platform::FileError error = platform::linkStatus(item.url);
        if (error.isMissing()) {
            out.missing.append(item.url);
            continue;
        }
        if (error.ok()) {
            if (item.snapshot && !FileSnapshot::matchesCurrent(item.url, *item.snapshot)) {
                skip(out, item, changedText());
                continue;
            }
            if (mode == DeleteMode::trash) {
                const platform::TrashMove moved = trashItem(item.url);
                if (moved.error.ok()) {
                    out.undo.append({item.url, moved.location});
                    out.trashedBytes += item.size;
                    out.removed.append(item);
                    continue;
                }
                error = moved.error;
            } else {
                if (item.snapshot && item.snapshot->directory && item.scannedAt) {
                    if (const std::optional<QString> reason =
                            FileSnapshot::verifyDirectory(item.url, *item.scannedAt, item.snapshot->device)) {
                        skip(out, item, *reason);
                        continue;
                    }
                }
                error = platform::removeItem(item.url);
                if (error.ok()) {
                    out.removed.append(item);
                    continue;
                }
            }
        }
        if (error.isPermission())
            out.refused.append(item);
        else
            out.failures.append({item.url, error.text()});
    }
    return out;
}

// ---------------------------------------------------------------- administrator retry

QString adminCommand(const FileItem &item, const QString &action)
{
    if (!item.snapshot)
        return action;
    return QStringLiteral("[ \"$(") + platform::statIdentityCommand() + QLatin1Char(' ') + shellPath(item.url)
           + QStringLiteral(" 2>/dev/null)\" = ") + AdminShell::quote(item.snapshot->identityText())
           + QStringLiteral(" ] && ") + action;
}

AdminOutcome moveToTrash(const QList<FileItem> &items, const QStringList &exclusions, const Check &check,
                         const CancelFlag &cancel)
{
    AdminOutcome out;
    struct Planned
    {
        FileItem item;
        QString target;
    };
    QList<Planned> planned;
    QSet<QString> chosen;
    const platform::Trash trash = UserTrash::service();
    for (const FileItem &item : items) {
        if (!passesAdminChecks(out, item, exclusions, check, cancel))
            continue;
        const QString target = trash.freeName(FS::lastComponent(item.url), chosen);
        chosen.insert(target);
        planned.append({item, target});
    }
    if (planned.isEmpty())
        return out;

    QStringList lines;
    for (const Planned &p : planned)
        lines.append(adminCommand(p.item, QStringLiteral("/bin/mv -n ") + shellPath(p.item.url) + QLatin1Char(' ')
                                              + shellPath(p.target)));
    const QString line = lines.join(QStringLiteral(" ; ")) + QStringLiteral(" ; true");

    if (cancel.isCancelled()) {
        for (const Planned &p : planned)
            skip(out, p.item, cancelledText());
        return out;
    }
    // The shell moves into the Trash folder; it has to be there first.
    trash.ensureRoot();
    const bool ok = AdminShell::run(line);

    // What really happened: mv -n reports success even when it refused to move.
    for (const Planned &p : planned) {
        const FileItem &item = p.item;
        const platform::FileError source = platform::linkStatus(item.url);
        if (source.isMissing() && platform::linkStatus(p.target).ok()) {
            if (item.snapshot) {
                const std::optional<FileSnapshot> moved = FileSnapshot::capture(p.target);
                if (moved && moved->device == item.snapshot->device && moved->inode != item.snapshot->inode) {
                    out.failures.append({item.url, changedText()});
                    continue;
                }
            }
            out.removed.append(item);
            out.undo.append({item.url, p.target});
        } else if (!ok) {
            out.failures.append({item.url, adminCancelledText()});
        } else if (!item.snapshot || !source.ok()) {
            out.failures.append({item.url, blockedMoveText()});
        } else {
            if (FileSnapshot::matchesCurrent(item.url, *item.snapshot))
                out.failures.append({item.url, blockedMoveText()});
            else
                skip(out, item, changedText());
        }
    }
    return out;
}

AdminOutcome deletePermanently(const QList<FileItem> &items, const QStringList &exclusions, const Check &check,
                               const CancelFlag &cancel)
{
    AdminOutcome out;
    QList<FileItem> planned;
    for (const FileItem &item : items) {
        if (!passesAdminChecks(out, item, exclusions, check, cancel))
            continue;
        if (item.snapshot && item.snapshot->directory && item.scannedAt) {
            if (const std::optional<QString> reason =
                    FileSnapshot::verifyDirectory(item.url, *item.scannedAt, item.snapshot->device)) {
                skip(out, item, *reason);
                continue;
            }
        }
        planned.append(item);
    }
    if (planned.isEmpty())
        return out;

    QStringList unguarded;
    QStringList guarded;
    for (const FileItem &item : planned) {
        if (item.snapshot)
            guarded.append(adminCommand(item, QStringLiteral("/bin/rm -rf ") + shellPath(item.url)));
        else
            unguarded.append(shellPath(item.url));
    }
    QStringList lines;
    if (!unguarded.isEmpty())
        lines.append(QStringLiteral("/bin/rm -rf ") + unguarded.join(QLatin1Char(' ')));
    lines += guarded;
    QString line = lines.join(QStringLiteral(" ; "));
    if (!guarded.isEmpty())
        line += QStringLiteral(" ; true");

    if (cancel.isCancelled()) {
        for (const FileItem &item : planned)
            skip(out, item, cancelledText());
        return out;
    }
    const bool ok = AdminShell::run(line);

    for (const FileItem &item : planned) {
        const platform::FileError status = platform::linkStatus(item.url);
        if (ok && item.snapshot && status.ok()) {
            if (!FileSnapshot::matchesCurrent(item.url, *item.snapshot)) {
                skip(out, item, changedText());
                continue;
            }
        }
        if (status.isMissing())
            out.removed.append(item);
        else
            out.failures.append({item.url, ok ? blockedDeletionText() : adminCancelledText()});
    }
    return out;
}

// ---------------------------------------------------------------- the run

struct Run::State
{
    Task::Token token;
    QMutex mutex;
    QUuid waiter;
};

void Run::cancel() const
{
    if (!d)
        return;
    d->token.cancel();
    QUuid waiter;
    {
        QMutexLocker lock(&d->mutex);
        waiter = d->waiter;
    }
    DeleteQueue::shared().cancelWaiter(waiter);
}

namespace {

using Promise = std::shared_ptr<QPromise<RemoveResult>>;

void deliver(const Promise &promise, const RemoveResult &result)
{
    promise->addResult(result);
    promise->finish();
}

// The queue is released by a follow-up call on the main thread, after the
// result has been handed over.
void releaseQueueLater()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { DeleteQueue::shared().release(); }, Qt::QueuedConnection);
}

RemoveResult allCancelled(const QList<FileItem> &items)
{
    RemoveResult result;
    for (const FileItem &item : items)
        result.failed.append({item.url, cancelledText()});
    return result;
}

void finishRun(const RunRequest &request, const CancelFlag &flag, const QStringList &exclusions,
               const RemovalOutcome &outcome, const Promise &promise)
{
    RemoveResult result;
    for (const FileItem &item : outcome.removed) {
        result.removed.append(item.url);
        result.freed += item.size;
    }
    result.removed += outcome.missing;
    result.missing = outcome.missing;
    result.failed = outcome.failures;
    result.skipped = outcome.skips;
    result.trashed = outcome.undo;
    result.trashedBytes = outcome.trashedBytes;

    if (!outcome.refused.isEmpty()) {
        if (flag.isCancelled()) {
            for (const FileItem &item : outcome.refused)
                result.failed.append({item.url, cancelledText()});
        } else if (request.returnPermissionFailures) {
            result.permissionRetry = outcome.refused;
        } else if (request.retryAsAdministrator) {
            const bool toTrash = request.mode == DeleteMode::trash;
            const AdminOutcome admin = toTrash ? moveToTrash(outcome.refused, exclusions, request.check, flag)
                                               : deletePermanently(outcome.refused, exclusions, request.check, flag);
            for (const FileItem &item : admin.removed) {
                result.removed.append(item.url);
                result.freed += item.size;
                if (toTrash)
                    result.trashedBytes += item.size;
            }
            result.trashed += admin.undo;
            result.failed += admin.failures;
            result.skipped += admin.skips;
        } else {
            for (const FileItem &item : outcome.refused)
                result.failed.append({item.url, accessDeniedText()});
        }
    }

    if (request.recordTitle)
        result.recordID = CleanRecord::record(result, *request.recordTitle);
    deliver(promise, result);
    releaseQueueLater();
}

} // namespace

Run run(RunRequest request)
{
    Run handle;
    handle.d = std::make_shared<Run::State>();
    handle.d->token = Task::child();
    const Promise promise = std::make_shared<QPromise<RemoveResult>>();
    promise->start();
    handle.m_result = promise->future();

    const auto req = std::make_shared<const RunRequest>(std::move(request));
    const std::shared_ptr<Run::State> state = handle.d;
    const DeleteQueue::Turn turn = DeleteQueue::shared().acquire(state->token.isCancelled());
    {
        QMutexLocker lock(&state->mutex);
        state->waiter = turn.id;
    }
    QObject *mainThread = QCoreApplication::instance();
    QFuture<bool> granted = turn.granted;
    granted.then(mainThread, [state, req, promise, mainThread](bool granted) {
        if (!granted) { // the wait was cancelled: the queue was never ours
            deliver(promise, allCancelled(req->items));
            return;
        }
        const auto flag = std::make_shared<CancelFlag>(state->token);
        if (flag->isCancelled()) {
            deliver(promise, allCancelled(req->items));
            releaseQueueLater();
            return;
        }
        const QStringList exclusions = userExclusions();
        QList<FileItem> kept = dropCovered(req->items);
        QtConcurrent::run([req, flag, exclusions, kept = std::move(kept)] {
            return remove(kept, req->mode, *flag, exclusions, req->check);
        }).then(mainThread, [req, flag, exclusions, promise](const RemovalOutcome &outcome) {
            finishRun(*req, *flag, exclusions, outcome, promise);
        });
    });
    return handle;
}

} // namespace DeletionEngine
