// Undo and purge of trashed items: putting them back where they were, and
// deleting them from the Trash for good. Both check every pair on every
// route, since the stored history can be written by any program of the user:
// the trashed path must lie inside a Trash folder without passing through a
// link and still be the entry that was moved there, and the original place
// must not be protected.
#include "foundation/AdminShell.h"
#include "foundation/DeletionEngine.h"
#include "foundation/DeletionEngineParts.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Lang.h"
#include "foundation/UserTrash.h"
#include "platform/files/FileOps.h"
#include "platform/files/TrashInfo.h"
#include "platform/system/SystemLocations.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QtConcurrent>

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace DeletionEngine::parts {

namespace {

// The trashed path as an entry: trailing slashes and "/." dropped.
QString entryText(QString path)
{
    for (;;) {
        if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        else if (path.endsWith(QLatin1String("/.")))
            path.chop(2);
        else
            return path;
    }
}

// The place of a trashed entry when it lies inside a Trash folder without
// passing through a link, none otherwise.
std::optional<Place> trashedPlace(const QString &trashed, const UserTrash::Folders &roots, FS::CanonicalCache &cache)
{
    const QString entry = entryText(trashed);
    if (entry.isEmpty() || FS::hasDotComponents(entry))
        return std::nullopt;
    const QString normal = FS::normalizePath(entry);
    const QString canonical = cache.canonical(entry);
    for (qsizetype i = 0; i < roots.normal().size(); ++i) {
        const QString &root = roots.normal().at(i);
        if (!normal.startsWith(root + QLatin1Char('/')))
            continue;
        if (canonical == roots.canonical().at(i) + normal.mid(root.size()))
            return Place{normal, canonical, platform::openablePath(canonical), entry};
    }
    return std::nullopt;
}

struct Pending
{
    UndoPair pair;
    QString from;     // acting path of the trashed entry
    QString to;       // acting path of the original place (restore)
    QString identity; // the entry's identity when it was checked
    qint64 bytes = 0; // purge: its allocated size
};

void fail(RemoveResult &result, const UndoPair &pair, const QString &text, bool isSkip)
{
    result.failed.append({pair.trashed, text});
    if (isSkip)
        result.skipped.append({pair.trashed, text});
}

void done(RemoveResult &result, const UndoPair &pair)
{
    result.removed.append(pair.trashed);
    result.trashed.append(pair);
}

// The checks both operations make first. The entry's place and identity when
// it may be acted on; otherwise the pair is already reported.
std::optional<Pending> checked(RemoveResult &result, const UndoPair &pair, const CancelFlag &flag,
                               const UserTrash::Folders &roots, FS::CanonicalCache &cache)
{
    if (flag.isCancelled()) {
        fail(result, pair, cancelledText(), true);
        return std::nullopt;
    }
    const std::optional<Place> entry = trashedPlace(pair.trashed, roots, cache);
    if (!entry) {
        fail(result, pair, outsideTrashText(), true);
        return std::nullopt;
    }
    int error = 0;
    const std::optional<FileSnapshot> now = FileSnapshot::capture(entry->acting, error);
    if (error == ENOENT) {
        if (looksGone(error, pair.trashed)) {
            result.removed.append(pair.trashed);
            result.missing.append(pair.trashed);
        } else {
            fail(result, pair, undecodableText(), true);
        }
        return std::nullopt;
    }
    if (error != 0) {
        fail(result, pair, systemErrorText(platform::FileError{error}), false);
        return std::nullopt;
    }
    const QString identity = now ? now->identityText() : QString();
    if (!pair.identity.isEmpty() && identity != pair.identity) {
        fail(result, pair, changedText(), true);
        return std::nullopt;
    }
    return Pending{pair, entry->acting, QString(), identity, 0};
}

// An entry of a tree as the copy check compares it: its kind, its size for
// a file, the text of a link (as written: a relative link points elsewhere
// once resolved from another folder, yet it is the same link).
QString entryFacts(const QFileInfo &info)
{
    if (info.isSymLink()) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(QFile::encodeName(info.filePath()).constData(), target, sizeof target);
        return QStringLiteral("l:") + (length < 0 ? QString() : QFile::decodeName(QByteArray(target, length)));
    }
    if (info.isDir())
        return QStringLiteral("d");
    return QStringLiteral("f:") + QString::number(info.size());
}

// The facts of every entry of the item at `path`, by path inside it.
QHash<QString, QString> treeFacts(const QString &path)
{
    QHash<QString, QString> facts;
    const QFileInfo top(path);
    facts.insert(QString(), entryFacts(top));
    if (!top.isDir() || top.isSymLink())
        return facts;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        facts.insert(it.filePath().mid(path.size()), entryFacts(it.fileInfo()));
    }
    return facts;
}

// Puts the trashed entry of `p` back on another volume: the room it needs is
// there, the copy is made whole and found equal to the Trash copy (every
// entry, kind and size), and the Trash copy is still the entry that was
// checked; only then does the Trash copy go. Anything short of that removes
// the partial copy and leaves the Trash copy as it was. `changed` tells that
// the entry changed meanwhile.
platform::FileError copyBack(const Pending &p, bool &changed)
{
    const QString parent = p.to.left(p.to.lastIndexOf(QLatin1Char('/')));
    const qint64 needed = FS::allocatedSize(p.from).bytes;
    const QStorageInfo volume(parent.isEmpty() ? QStringLiteral("/") : parent);
    if (volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < needed)
        return {ENOSPC};
    // What an earlier undo into this folder left when the program died in it.
    platform::removeUnfinishedCopies(parent);
    const platform::CopyMove moved = platform::moveByCopy(p.from, p.to, [&](const QString &copy) -> int {
        if (treeFacts(p.from) != treeFacts(copy))
            return EIO;
        int error = 0;
        const std::optional<FileSnapshot> now = FileSnapshot::capture(p.from, error);
        if (error != 0)
            return error;
        if (!p.identity.isEmpty() && (!now || now->identityText() != p.identity)) {
            changed = true;
            return ESTALE;
        }
        return 0;
    });
    // A copy that is whole but whose Trash copy could only partly go is the
    // item restored; what is left of it stays in the Trash.
    return moved.partial ? platform::FileError{} : moved.error;
}

QString restoreReason()
{
    return Lang::pick("这些项目原来的位置属于系统或其他用户，放回去需要管理员权限。",
                      "The places these items came from belong to the system or another user, so putting them "
                      "back needs administrator permission.");
}

QString purgeReason()
{
    return Lang::pick("废纸篓里的这些项目属于系统或其他用户，删除它们需要管理员权限。",
                      "These items in the Trash belong to the system or another user, so deleting them needs "
                      "administrator permission.");
}

// Hands the pairs the user's account could not act on to the administrator
// shell, one line each guarded by the identity the entry had when it was
// checked (an entry without one is never handed over), then looks at each.
QFuture<RemoveResult> runPrivileged(RemoveResult result, const QList<Pending> &privileged, const CancelFlag &flag,
                                    const QString &verb, const std::function<QString(const Pending &)> &tail,
                                    const QString &reason, const std::function<bool(const Pending &)> &succeeded,
                                    const QString &blocked)
{
    if (privileged.isEmpty() || flag.isCancelled()) {
        for (const Pending &p : privileged)
            fail(result, p.pair, cancelledText(), true);
        return QtFuture::makeReadyFuture(result);
    }
    QString script;
    QList<Pending> planned;
    for (const Pending &p : privileged) {
        const std::optional<QString> line = anchoredCommand(p.from, p.identity, verb, tail(p));
        if (!line) {
            fail(result, p.pair, changedText(), true);
            continue;
        }
        script += *line + QLatin1Char('\n');
        planned.append(p);
    }
    if (planned.isEmpty())
        return QtFuture::makeReadyFuture(result);
    script += QStringLiteral("true\n");
    return AdminShell::run(script, int(planned.size()), reason)
        .then(QtFuture::Launch::Async, [result, planned, succeeded, blocked](const AdminShell::Result &ran) mutable {
            for (const Pending &p : planned) {
                if (succeeded(p)) {
                    done(result, p.pair);
                    result.freed += p.bytes;
                } else {
                    fail(result, p.pair, ran.ok() ? blocked : AdminShell::failureText(ran), false);
                }
            }
            return result;
        });
}

} // namespace

QFuture<RemoveResult> restorePairs(const QList<UndoPair> &pairs, const std::shared_ptr<CancelFlag> &flag)
{
    return QtConcurrent::run([pairs, flag]() -> QFuture<RemoveResult> {
               RemoveResult result;
               const UserTrash::Folders roots;
               const QStringList exclusions = userExclusions();
               FS::CanonicalCache cache;
               QList<Pending> privileged;
               for (const UndoPair &pair : pairs) {
                   std::optional<Pending> p = checked(result, pair, *flag, roots, cache);
                   if (!p)
                       continue;
                   const std::optional<Place> original = place(pair.original, cache);
                   if (!original) {
                       fail(result, pair, unresolvedText(), true);
                       continue;
                   }
                   if (isProtectedPlace(original->normal, original->canonical, exclusions)) {
                       fail(result, pair, protectedText(), true);
                       continue;
                   }
                   p->to = original->acting;
                   // What comes back leaves the Trash: the clean record keeps
                   // it, so what a partial undo left there reads right.
                   p->bytes = FS::allocatedSize(p->from).bytes;
                   // Something at the original place (found now, or appearing
                   // before the no-replace move) is never overwritten.
                   platform::FileError moved{EEXIST};
                   bool changed = false;
                   if (platform::linkStatus(p->to).isMissing()) {
                       const QString parent = p->to.left(p->to.lastIndexOf(QLatin1Char('/')));
                       const bool made = parent.isEmpty() || QDir().mkpath(parent);
                       moved = made ? platform::renameNoReplace(p->from, p->to) : platform::FileError{EACCES};
                       // The Trash on another volume than the original place.
                       if (moved.code == EXDEV)
                           moved = copyBack(*p, changed);
                   }
                   if (changed) {
                       fail(result, pair, changedText(), true);
                   } else if (moved.ok()) {
                       if (roots.freedesktop())
                           platform::TrashInfo::forgetItem(p->from);
                       done(result, pair);
                       result.freed += p->bytes;
                   } else if (moved.isPermission() && !p->identity.isEmpty()) {
                       privileged.append(*p);
                   } else if (moved.code == EEXIST) {
                       fail(result, pair, occupiedText(), false);
                       result.occupied.append(pair.original);
                   } else {
                       fail(result, pair, systemErrorText(moved), false);
                   }
               }
               return runPrivileged(
                   result, privileged, *flag, QStringLiteral("/bin/mv -n"),
                   [](const Pending &p) { return AdminShell::quote(p.to); }, restoreReason(),
                   [](const Pending &p) {
                       return platform::linkStatus(p.to).ok() && platform::linkStatus(p.from).isMissing();
                   },
                   blockedMoveText());
           })
        .unwrap();
}

QFuture<RemoveResult> purgePairs(const QList<UndoPair> &pairs, const std::shared_ptr<CancelFlag> &flag)
{
    return QtConcurrent::run([pairs, flag]() -> QFuture<RemoveResult> {
               RemoveResult result;
               const UserTrash::Folders roots;
               const QStringList mounts = mountPoints();
               FS::CanonicalCache cache;
               QList<Pending> privileged;
               for (const UndoPair &pair : pairs) {
                   std::optional<Pending> p = checked(result, pair, *flag, roots, cache);
                   if (!p)
                       continue;
                   if (mountInside(FS::normalizePath(p->from), mounts)) {
                       fail(result, pair, otherVolumeText(), true);
                       continue;
                   }
                   // A file that still has a name outside the Trash keeps
                   // its data there: deleting this name frees nothing.
                   const std::optional<FileSnapshot> entry = FileSnapshot::captureEntry(p->from);
                   const bool sharedData = entry && !entry->directory && !entry->link && entry->names > 1;
                   p->bytes = sharedData ? 0 : FS::allocatedSize(p->from).bytes;
                   const platform::FileError removed = platform::removeItem(p->from);
                   if (removed.ok()) {
                       if (roots.freedesktop())
                           platform::TrashInfo::forgetItem(p->from);
                       done(result, pair);
                       result.freed += p->bytes;
                   } else if (removed.isPermission() && !p->identity.isEmpty()) {
                       privileged.append(*p);
                   } else {
                       fail(result, pair, systemErrorText(removed), false);
                   }
               }
               return runPrivileged(
                   result, privileged, *flag, QStringLiteral("/bin/rm -rf --one-file-system"),
                   [](const Pending &) { return QString(); }, purgeReason(),
                   [](const Pending &p) { return platform::linkStatus(p.from).isMissing(); }, blockedDeletionText());
           })
        .unwrap();
}

} // namespace DeletionEngine::parts

bool DeletionEngine::acceptsTrashed(const UndoPair &pair, const UserTrash::Folders &roots, FS::CanonicalCache &cache)
{
    const std::optional<parts::Place> entry = parts::trashedPlace(pair.trashed, roots, cache);
    if (!entry)
        return false;
    int error = 0;
    const std::optional<FileSnapshot> now = FileSnapshot::capture(entry->acting, error);
    if (error != 0)
        return false;
    // A link there has no snapshot, and none was kept for it when it was
    // moved: restore and purge act on it as they find it.
    return pair.identity.isEmpty() || (now && now->identityText() == pair.identity);
}
