#pragma once

#include "foundation/CancelFlag.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionProtection.h"
#include "foundation/FS.h"
#include "foundation/FileItem.h"
#include "foundation/RemoveResult.h"
#include "foundation/Task.h"
#include "foundation/UndoPair.h"
#include "foundation/UserTrash.h"
#include "platform/files/FileOps.h"
#include "platform/files/Trash.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// The one place that removes the files and folders the scans offered, and
// that puts trashed items back or empties them from the Trash. Every feature
// hands its items to `run` and gets a RemoveResult back; runs take turns
// through DeleteQueue, and every item is checked just before it is touched:
// cancellation, protection, a running owner, the caller's own veto and the
// scan-time snapshot. Items are judged and acted on at the place the kernel
// will act on: trailing slashes dropped, links above the item resolved, the
// item itself never followed.
namespace DeletionEngine {

using PathReason = RemoveResult::PathReason;
using PathBytes = RemoveResult::PathBytes;

// A caller's last word on one item: a text vetoes it and becomes its reason.
using Check = std::function<std::optional<QString>(const FileItem &)>;

// How far a removal pass got: the items settled so far (gone, skipped or
// failed) out of the items it acts on. Called on the pass's worker thread
// after each item, so a caller that shows it posts it to its own thread.
using Progress = std::function<void(qsizetype settled, qsizetype total)>;

// What one removal pass hands back to `run`.
struct RemovalOutcome
{
    QList<FileItem> removed;
    QList<FileItem> refused; // no permission; a folder partly deleted carries the size left in it
    QList<PathReason> failures;
    QList<UndoPair> undo;
    qint64 trashedBytes = 0;
    // Sizes of deleted files whose data another name outside the run still
    // holds: gone from their place, but no space freed.
    qint64 keptBytes = 0;
    QList<PathReason> skips; // also in failures
    QStringList missing;
    // Folders deleted for good in part: what is left in each (in `refused`
    // or `failures` too), and the bytes that went of them.
    QList<PathBytes> partlyRemoved;
    qint64 partlyFreedBytes = 0;
    // Refused items that a locked entry inside holds back (in `refused` too):
    // the administrator could not remove them either.
    QStringList lockedInside;
};

// What the administrator pass hands back.
struct AdminOutcome
{
    QList<FileItem> removed;
    QList<UndoPair> undo; // empty for permanent deletion
    QList<PathReason> failures;
    QList<PathReason> skips; // also in failures
    // As in RemovalOutcome: folders the administrator deleted in part, by
    // the size the item came with.
    QList<PathBytes> partlyRemoved;
    qint64 partlyFreedBytes = 0;
};

struct RunRequest
{
    enum class Kind {
        remove,  // remove `items` (to the Trash or for good, by `mode`)
        restore, // put the trashed items of `pairs` back where they were
        purge,   // delete the trashed items of `pairs` from the Trash for good
    };
    Kind kind = Kind::remove;
    QList<FileItem> items;
    QList<UndoPair> pairs; // restore and purge: they always retry as administrator
    DeleteMode mode = DeleteMode::trash;
    std::optional<QString> recordTitle; // none: no clean record
    bool retryAsAdministrator = false;
    bool returnPermissionFailures = false; // wins over retryAsAdministrator
    Check check;
    Progress progress; // remove: the pass's items as they go (not the administrator retry)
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

// Carries out `request` in its own turn. Call on the main thread; every file
// operation and the administrator retry run on worker threads, and only the
// result comes back to the main thread. Nothing throws: every item ends in
// removed (possibly as already missing), failed (skipped as the subset
// refused by the engine's own checks), permissionRetry, or is dropped as
// lying inside another selected item. The run also follows the calling
// thread's current task.
//
// Restore and purge report by the pairs' trashed paths: `removed` holds the
// ones that left the Trash (put back, or deleted for good), `trashed` those
// pairs, `missing` the ones no longer there, `failed` the ones left pending
// with their reasons, `occupied` the original places already taken (undo never
// overwrites), `freed` the bytes that left the Trash (freed by a purge, put
// back by a restore). A pair is acted on only when
// its trashed path lies inside a Trash folder without passing through a
// link, is still the entry that was moved there (when its identity is known),
// and its original place is not protected.
Run run(RunRequest request);
Run restore(const QList<UndoPair> &pairs);
Run purge(const QList<UndoPair> &pairs);

// Cancels every run asked for so far that has not delivered its result, as
// Run::cancel does: a running one stops before its next item and delivers
// (and records) what it did. For a program that must end while files are
// still being moved. Runs asked for afterwards go as usual.
void stopAll();

// Whether restore and purge would act on the trashed entry of `pair` as it is
// now: it lies inside one of `roots` without passing through a link, it is
// there, and it is still the entry that was moved there (when its identity is
// known). An entry that cannot be looked at counts as not there. What the
// clean history counts as "still in the Trash"; reads the file system, so
// not for the GUI thread.
bool acceptsTrashed(const UndoPair &pair, const UserTrash::Folders &roots, FS::CanonicalCache &cache);

// The per-item pass, in the given order. Synchronous; runs on a worker thread.
// `progress`, when set, hears of each item once it is settled.
RemovalOutcome remove(const QList<FileItem> &items, DeleteMode mode, const CancelFlag &cancel,
                      const QStringList &exclusions, const Check &check, const Progress &progress = {});

// Drops items that lie inside other items, and duplicates, by canonical path;
// the kept items come shortest path first.
QList<FileItem> dropCovered(const QList<FileItem> &items);

// The administrator retry of items refused for lack of permission: each item is
// checked again on the calling thread, one script of guarded lines is built for
// all of them and run once through AdminShell (one authorisation), and the file
// system is then inspected item by item on a worker thread. Never blocks.
QFuture<AdminOutcome> moveToTrash(const QList<FileItem> &items, const QStringList &exclusions, const Check &check,
                                  const CancelFlag &cancel);
QFuture<AdminOutcome> deletePermanently(const QList<FileItem> &items, const QStringList &exclusions, const Check &check,
                                        const CancelFlag &cancel);

// A privileged line that acts on the entry at `path` (links above it already
// resolved) only while, as the line runs, every folder above it is still the
// folder it is now (device and inode, no link), and the entry still has
// `identity` ("<device>:<inode>"). The shell enters the entry's folder with
// `cd -P`, checks it again, and runs `verb ./<name> tail` from there, so a
// link planted above the entry while the password prompt is open cannot
// redirect it. None when a folder above cannot be looked at now or is a link.
std::optional<QString> anchoredCommand(const QString &path, const QString &identity, const QString &verb,
                                       const QString &tail = QString());
// The same for an item by its scan-time identity; none without one.
std::optional<QString> adminCommand(const FileItem &item, const QString &verb, const QString &tail = QString());

// Moves the item to `target` (a free name; nothing there is ever replaced; to
// another volume by copying, then removing the original),
// after the checks of a removal: an identity recorded at the scan, not
// protected, still the same entry. Synchronous, for worker threads. A
// permission failure comes back as such, so the caller can ask for an
// administrator and run `moveCommand`.
struct MoveOutcome
{
    bool moved = false;
    bool permission = false; // refused for lack of permission: the administrator may retry
    QString failure;         // why it did not move, by the language rule
};
MoveOutcome moveItem(const FileItem &item, const QString &target);
// The administrator line of that move: anchored as `anchoredCommand` and
// never replacing (`mv -n`); the caller checks afterwards that the source
// moved. None for an item without an identity or with a changed folder above.
std::optional<QString> moveCommand(const FileItem &item, const QString &target);

// Reason texts, by the language rule.
QString cancelledText();
QString protectedText();
QString changedText();
QString accessDeniedText();
QString blockedMoveText();
QString blockedDeletionText();
QString unresolvedText();
QString undecodableText();
QString outsideTrashText();
QString occupiedText();
QString otherVolumeText();
QString mountPointText();
QString lockedText();
QString noIdentityText();
QString takenText();
QString lockedInsideText();
// A reason above written in either language, in the language of the moment;
// any other text as it is.
QString reasonInCurrentLanguage(const QString &reason);
// What the system said when a removal, move or undo failed, in the page's
// language: the system's own words are English whatever the language chosen.
QString systemErrorText(const platform::FileError &error);

} // namespace DeletionEngine
