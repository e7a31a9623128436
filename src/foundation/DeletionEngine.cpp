#include "foundation/DeletionEngine.h"

#include "foundation/AdminShell.h"
#include "foundation/CleanRecord.h"
#include "foundation/DeleteQueue.h"
#include "foundation/DeletionEngineParts.h"
#include "foundation/FileSnapshot.h"
#include "foundation/ItemOwners.h"
#include "foundation/Lang.h"
#include "foundation/OutermostPaths.h"
#include "foundation/UserTrash.h"
#include "platform/files/FileOps.h"
#include "platform/files/TrashInfo.h"
#include "platform/system/SystemLocations.h"
#include "platform/volumes/MountedVolumes.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPromise>
#include <QtConcurrent>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace DeletionEngine {

// ---------------------------------------------------------------- places

namespace parts {

std::optional<Place> place(const QString &path, FS::CanonicalCache &cache)
{
    if (path.isEmpty())
        return std::nullopt;
    if (FS::hasDotComponents(path)) {
        // The kernel resolves a ".." after the links before it; the place is
        // only known when that walk succeeds.
        QString raw = path;
        while (raw.size() > 1 && raw.endsWith(QLatin1Char('/')))
            raw.chop(1);
        const QString last = FS::lastComponent(raw);
        if (last == QLatin1String(".") || last == QLatin1String(".."))
            return std::nullopt;
        const qsizetype slash = raw.lastIndexOf(QLatin1Char('/'));
        const QString parent = slash <= 0 ? QStringLiteral("/") : raw.left(slash);
        char *resolved = ::realpath(QFile::encodeName(platform::openablePath(parent)).constData(), nullptr);
        if (!resolved)
            return std::nullopt;
        ::free(resolved);
        const QString canonical = cache.canonical(path);
        return Place{canonical, canonical, platform::openablePath(canonical), canonical};
    }
    const QString canonical = cache.canonical(path);
    QString reported = path;
    while (reported.size() > 1 && reported.endsWith(QLatin1Char('/')))
        reported.chop(1);
    return Place{FS::normalizePath(path), canonical, platform::openablePath(canonical), reported};
}

bool mountInside(const QString &canonical, const QStringList &mounts)
{
    const QString prefix = canonical + QLatin1Char('/');
    for (const QString &m : mounts) {
        if (m.startsWith(prefix))
            return true;
    }
    return false;
}

QStringList mountPoints()
{
    QStringList out;
    FS::CanonicalCache cache;
    for (const QString &m : platform::mountedVolumes())
        out.append(m == QLatin1String("/") ? m : cache.canonical(m));
    return out;
}

std::optional<QString> deletionBlock(const FileItem &item, const Place &place, const QStringList &mounts)
{
    // The removal must never reach into another volume, nor into a folder of
    // this one mounted a second time inside the item.
    if (mountInside(place.canonical, mounts))
        return otherVolumeText();
    if (item.snapshot && item.snapshot->directory && item.scannedAt)
        return FileSnapshot::verifyDirectory(place.acting, *item.scannedAt, item.snapshot->device);
    return std::nullopt;
}

std::optional<qint64> bytesLeft(const FileItem &item, const QString &acting)
{
    // Only a folder goes in part; a file goes whole or stays.
    if (!item.snapshot || !item.snapshot->directory || item.size <= 0)
        return std::nullopt;
    // A walk that could not read everything would count too little as left.
    const FS::Measurement left = FS::allocatedSize(acting);
    if (left.status != FS::Measurement::Status::complete || left.bytes >= item.size)
        return std::nullopt;
    return left.bytes;
}

bool looksGone(int error, const QString &path)
{
    // A name decoded with replacement characters may not name the entry at
    // all: "not found" proves nothing for it.
    return error == ENOENT && !path.contains(QChar(QChar::ReplacementCharacter));
}

} // namespace parts

// ---------------------------------------------------------------- the pass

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
                      const QStringList &exclusions, const Check &check, const Progress &progress)
{
    using parts::skip;
    RemovalOutcome out;
    FS::CanonicalCache cache;
    std::optional<QStringList> mounts;              // read once, when a permanent deletion needs it
    std::optional<UserTrash::Folders> trashFolders; // likewise
    // One Trash for the run: the numbered search of each name goes on where
    // it stopped, and the Trash folder's device is read once.
    const platform::Trash trash = UserTrash::service();
    platform::Trash::NameMemory names;
    std::optional<quint64> trashDevice;
    if (mode == DeleteMode::trash) {
        trash.ensureRoot();
        // What a move cut short by the program's death left in the Trash.
        platform::removeUnfinishedCopies(trash.itemsFolder());
        trash.sweepOrphanInfo();
        if (const std::optional<FileSnapshot> root = FileSnapshot::capture(trash.root()))
            trashDevice = root->device;
    }
    // Each item counts as settled when its turn ends, whichever way it ends.
    struct Settled
    {
        const Progress &report;
        qsizetype count;
        qsizetype total;
        ~Settled()
        {
            if (report)
                report(count, total);
        }
    };
    qsizetype settled = 0;
    for (const FileItem &item : items) {
        const Settled turn{progress, ++settled, items.size()};
        if (cancel.isCancelled()) {
            skip(out, item, cancelledText());
            continue;
        }
        const std::optional<parts::Place> place = parts::place(item.url, cache);
        if (!place) {
            skip(out, item, unresolvedText());
            continue;
        }
        if (isProtectedPlace(place->normal, place->canonical, exclusions)) {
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
        // Without the identity seen at the scan nothing tells a swapped entry
        // (or a folder above it swapped for a link) from the one offered. The
        // caller's own check speaks first: it may know better why.
        if (!item.snapshot) {
            skip(out, item, noIdentityText());
            continue;
        }
        if (cancel.isCancelled()) {
            skip(out, item, cancelledText());
            continue;
        }

        int status = 0;
        const std::optional<FileSnapshot> now = FileSnapshot::captureEntry(place->acting, status);
        platform::FileError error{status};
        if (status == ENOENT) {
            if (parts::looksGone(status, item.url))
                out.missing.append(item.url);
            else
                skip(out, item, undecodableText());
            continue;
        }
        if (error.ok()) {
            if (!FileSnapshot::matches(now, *item.snapshot)) {
                skip(out, item, changedText());
                continue;
            }
            // A folder another volume is mounted on is never moved or
            // emptied: the system would refuse it as busy, and say no more.
            if (now->directory) {
                if (!mounts)
                    mounts = parts::mountPoints();
                if (mounts->contains(place->canonical)) {
                    skip(out, item, mountPointText());
                    continue;
                }
                // Nor moved to the Trash with a volume mounted inside: the
                // mount would go along, and emptying the Trash reach into it.
                if (mode == DeleteMode::trash && parts::mountInside(place->canonical, *mounts)) {
                    skip(out, item, otherVolumeText());
                    continue;
                }
            }
            if (mode == DeleteMode::trash) {
                const platform::TrashMove moved = trash.moveItem(place->acting, &names);
                if (!moved.location.isEmpty()) {
                    // A rename keeps the entry's identity; a copy to another
                    // device makes a new one, read where it landed.
                    UndoPair pair{place->reported, moved.location, QString()};
                    const bool renamed =
                        now && !now->link
                        && (moved.renamed || (trashDevice && now->device == *trashDevice && !moved.partial));
                    if (renamed)
                        pair.identity = now->identityText();
                    else if (const std::optional<FileSnapshot> there = FileSnapshot::capture(moved.location))
                        pair.identity = there->identityText();
                    out.undo.append(pair);
                    out.trashedBytes += item.size;
                    out.removed.append(item);
                    continue;
                }
                if (moved.trashFault || !moved.error.isPermission()) {
                    out.failures.append({item.url, UserTrash::failureText(moved)});
                    continue;
                }
                error = moved.error;
            } else {
                if (!mounts)
                    mounts = parts::mountPoints();
                if (const std::optional<QString> reason = parts::deletionBlock(item, *place, *mounts)) {
                    skip(out, item, *reason);
                    continue;
                }
                bool lockedInside = false;
                error = platform::removeItem(place->acting, lockedInside);
                if (lockedInside && error.isPermission())
                    out.lockedInside.append(item.url);
                if (error.ok()) {
                    // An item deleted from the desktop's Trash takes its
                    // record there with it.
                    if (trash.style() == platform::Trash::Style::freedesktop && !trashFolders)
                        trashFolders.emplace();
                    if (trashFolders && trashFolders->contain(place->acting))
                        platform::TrashInfo::forgetItem(place->acting);
                    // A file with other names keeps its data under them; the
                    // last of its names deleted (here or later in this run)
                    // is the one that frees the space.
                    if (now && !now->directory && !now->link && now->names > 1)
                        out.keptBytes += item.size;
                    out.removed.append(item);
                    continue;
                }
                // The removal carries on past what it cannot remove: a folder
                // may be gone but for one entry. What went is freed, and a
                // retry deals with what is left.
                if (const std::optional<qint64> left = parts::notePartlyRemoved(out, item, place->acting)) {
                    FileItem rest = item;
                    rest.size = *left;
                    // The folder was checked unchanged just before; the new
                    // change times inside are this removal's own, so a retry
                    // checks the rest against now, not against the scan.
                    if (rest.scannedAt)
                        rest.scannedAt = std::max(*rest.scannedAt, QDateTime::currentDateTimeUtc());
                    if (error.isPermission())
                        out.refused.append(rest);
                    else
                        out.failures.append({item.url, systemErrorText(error)});
                    continue;
                }
            }
        }
        if (error.isPermission())
            out.refused.append(item);
        else
            out.failures.append({item.url, systemErrorText(error)});
    }
    return out;
}

// ---------------------------------------------------------------- moves

MoveOutcome moveItem(const FileItem &item, const QString &target)
{
    MoveOutcome out;
    if (!item.snapshot) {
        out.failure = noIdentityText();
        return out;
    }
    FS::CanonicalCache cache;
    const std::optional<parts::Place> place = parts::place(item.url, cache);
    const std::optional<parts::Place> to = parts::place(target, cache);
    if (!place || !to) {
        out.failure = unresolvedText();
        return out;
    }
    const QStringList exclusions = userExclusions();
    if (isProtectedPlace(place->normal, place->canonical, exclusions)
        || isProtectedPlace(to->normal, to->canonical, exclusions)) {
        out.failure = protectedText();
        return out;
    }
    if (!FileSnapshot::matchesCurrent(place->acting, *item.snapshot)) {
        out.failure = changedText();
        return out;
    }
    // A folder a volume is mounted on, or inside, stays: a rename would carry
    // the mount along, and a copy to another disk would copy that volume too.
    if (item.snapshot->directory) {
        const QStringList mounts = parts::mountPoints();
        if (mounts.contains(place->canonical)) {
            out.failure = mountPointText();
            return out;
        }
        if (parts::mountInside(place->canonical, mounts)) {
            out.failure = otherVolumeText();
            return out;
        }
    }
    platform::FileError error = platform::renameNoReplace(place->acting, to->acting);
    if (error.code == EXDEV) // another volume: copied, then the original removed
        error = platform::moveByCopy(place->acting, to->acting).error;
    out.moved = error.ok();
    out.permission = error.isPermission();
    if (error.code == EEXIST)
        out.failure = takenText();
    else if (!error.ok())
        out.failure = systemErrorText(error);
    return out;
}

std::optional<QString> moveCommand(const FileItem &item, const QString &target)
{
    return adminCommand(item, QStringLiteral("/bin/mv -n"), AdminShell::quote(platform::openablePath(target)));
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
using Request = std::shared_ptr<const RunRequest>;
using Flag = std::shared_ptr<CancelFlag>;

// The runs handed to the engine that have not delivered their result yet, so
// that stopAll reaches them; each leaves when it delivers.
QMutex &liveRunsLock()
{
    static QMutex lock;
    return lock;
}

QHash<quint64, Run> &liveRuns()
{
    static QHash<quint64, Run> runs;
    return runs;
}

void forgetRun(quint64 id)
{
    QMutexLocker lock(&liveRunsLock());
    liveRuns().remove(id);
}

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

RemoveResult allCancelled(const RunRequest &request)
{
    RemoveResult result;
    for (const FileItem &item : request.items)
        result.failed.append({item.url, cancelledText()});
    for (const UndoPair &pair : request.pairs)
        result.failed.append({pair.trashed, cancelledText()});
    return result;
}

// The removal pass's outcome as a result, with the refused items still to decide.
RemoveResult fromOutcome(const RemovalOutcome &outcome)
{
    RemoveResult result;
    for (const FileItem &item : outcome.removed) {
        result.removed.append(item.url);
        result.freed += item.size;
    }
    result.freed -= outcome.keptBytes;
    result.freed += outcome.partlyFreedBytes;
    result.partlyRemoved = outcome.partlyRemoved;
    result.removed += outcome.missing;
    result.missing = outcome.missing;
    result.failed = outcome.failures;
    result.skipped = outcome.skips;
    result.trashed = outcome.undo;
    result.trashedBytes = outcome.trashedBytes;
    return result;
}

// The administrator's outcome added to the pass's. A folder the pass deleted
// in part came to the administrator with the size left in it: what is left
// now replaces what was left then.
void addAdmin(RemoveResult &result, const AdminOutcome &admin, bool toTrash)
{
    const auto forgetPart = [&result](const QString &path) {
        result.partlyRemoved.removeIf([&path](const PathBytes &part) { return part.first == path; });
    };
    for (const FileItem &item : admin.removed) {
        forgetPart(item.url);
        result.removed.append(item.url);
        result.freed += item.size;
        if (toTrash)
            result.trashedBytes += item.size;
    }
    for (const PathBytes &part : admin.partlyRemoved) {
        forgetPart(part.first);
        result.partlyRemoved.append(part);
    }
    result.freed += admin.partlyFreedBytes;
    result.trashed += admin.undo;
    result.failed += admin.failures;
    result.skipped += admin.skips;
}

// Everything a removal run does off the main thread: the pass, then the
// administrator retry of what was refused.
QFuture<RemoveResult> removeOffThread(const Request &req, const Flag &flag)
{
    return QtConcurrent::run([req, flag]() -> QFuture<RemoveResult> {
               const QStringList exclusions = userExclusions();
               const QList<FileItem> kept = dropCovered(req->items);
               const RemovalOutcome outcome = remove(kept, req->mode, *flag, exclusions, req->check, req->progress);
               RemoveResult result = fromOutcome(outcome);
               QList<FileItem> refused = outcome.refused;
               if (refused.isEmpty())
                   return QtFuture::makeReadyFuture(result);
               // A locked item refuses the administrator as well, and so
               // does a folder with a locked entry inside: asking for a
               // password would only lead to the same refusal.
               if (!flag->isCancelled() && (req->returnPermissionFailures || req->retryAsAdministrator)) {
                   refused.removeIf([&result, &outcome](const FileItem &item) {
                       if (platform::isLocked(item.url))
                           result.failed.append({item.url, lockedText()});
                       else if (outcome.lockedInside.contains(item.url))
                           result.failed.append({item.url, lockedInsideText()});
                       else
                           return false;
                       return true;
                   });
                   if (refused.isEmpty())
                       return QtFuture::makeReadyFuture(result);
               }
               if (flag->isCancelled()) {
                   for (const FileItem &item : refused)
                       result.failed.append({item.url, cancelledText()});
               } else if (req->returnPermissionFailures) {
                   result.permissionRetry = refused;
               } else if (req->retryAsAdministrator) {
                   const bool toTrash = req->mode == DeleteMode::trash;
                   QFuture<AdminOutcome> admin = toTrash ? moveToTrash(refused, exclusions, req->check, *flag)
                                                         : deletePermanently(refused, exclusions, req->check, *flag);
                   return admin.then(QtFuture::Launch::Sync, [result, toTrash](const AdminOutcome &a) mutable {
                       addAdmin(result, a, toTrash);
                       return result;
                   });
               } else {
                   for (const FileItem &item : refused)
                       result.failed.append({item.url, accessDeniedText()});
               }
               return QtFuture::makeReadyFuture(result);
           })
        .unwrap();
}

QFuture<RemoveResult> workOffThread(const Request &req, const Flag &flag)
{
    switch (req->kind) {
    case RunRequest::Kind::remove:
        break;
    case RunRequest::Kind::restore:
        return parts::restorePairs(req->pairs, flag);
    case RunRequest::Kind::purge:
        return parts::purgePairs(req->pairs, flag);
    }
    return removeOffThread(req, flag);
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

    const Request req = std::make_shared<const RunRequest>(std::move(request));
    const std::shared_ptr<Run::State> state = handle.d;
    const DeleteQueue::Turn turn = DeleteQueue::shared().acquire(state->token.isCancelled());
    {
        QMutexLocker lock(&state->mutex);
        state->waiter = turn.id;
    }
    static std::atomic<quint64> lastID{0};
    const quint64 id = ++lastID;
    {
        QMutexLocker lock(&liveRunsLock());
        liveRuns().insert(id, handle);
    }
    QObject *mainThread = QCoreApplication::instance();
    QFuture<bool> granted = turn.granted;
    granted.then(mainThread, [id, state, req, promise, mainThread](bool granted) {
        if (!granted) { // the wait was cancelled: the queue was never ours
            forgetRun(id);
            deliver(promise, allCancelled(*req));
            return;
        }
        const Flag flag = std::make_shared<CancelFlag>(state->token);
        if (flag->isCancelled()) {
            forgetRun(id);
            deliver(promise, allCancelled(*req));
            releaseQueueLater();
            return;
        }
        workOffThread(req, flag).then(mainThread, [id, req, promise](RemoveResult result) {
            if (req->recordTitle)
                result.recordID = CleanRecord::record(result, *req->recordTitle);
            forgetRun(id);
            deliver(promise, result);
            releaseQueueLater();
        });
    });
    return handle;
}

void stopAll()
{
    QList<Run> runs;
    {
        QMutexLocker lock(&liveRunsLock());
        runs = liveRuns().values();
    }
    for (const Run &live : std::as_const(runs))
        live.cancel();
}

Run restore(const QList<UndoPair> &pairs)
{
    RunRequest request;
    request.kind = RunRequest::Kind::restore;
    request.pairs = pairs;
    request.retryAsAdministrator = true;
    return run(std::move(request));
}

Run purge(const QList<UndoPair> &pairs)
{
    RunRequest request;
    request.kind = RunRequest::Kind::purge;
    request.pairs = pairs;
    request.retryAsAdministrator = true;
    return run(std::move(request));
}

} // namespace DeletionEngine
