// Undo and purge of clean records: the file work behind the journal's and the
// messages' undo and "empty these from the Trash" actions.
#include "overview/CleanHistory.h"

#include "foundation/AdminShell.h"
#include "foundation/DeletionProtection.h"
#include "foundation/FS.h"
#include "foundation/UserTrash.h"
#include "mascot/PemmoFeast.h"
#include "platform/FileOps.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool exists(const QString &path)
{
    return platform::linkStatus(path).ok();
}

// The stored record with `id`, by position; -1 when there is none.
qsizetype indexOf(const QList<CleanRecord> &records, const QUuid &id)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i).id == id)
            return i;
    }
    return -1;
}

// The history is written by any program of the user, so a pair is only
// handed to the administrator shell when it describes what a clean-up of
// ours could have produced: the item lies inside the user's Trash and its
// original place is not a protected location.
bool safeForAdministrator(const UndoPair &pair)
{
    const QString trash = FS::canonicalPath(UserTrash::folder()) + QLatin1Char('/');
    for (const QString &form : {FS::normalizePath(pair.trashed), FS::canonicalPath(pair.trashed)}) {
        if (!form.startsWith(trash))
            return false;
    }
    return !DeletionEngine::isProtected(pair.original, {});
}

} // namespace

CleanHistory::RestoreOutcome CleanHistory::restore(const QUuid &recordID)
{
    RestoreOutcome outcome;
    QList<CleanRecord> records = load();
    const qsizetype index = indexOf(records, recordID);
    if (index < 0)
        return outcome;
    CleanRecord record = records.at(index);
    if (!record.undo || record.undo->isEmpty() || record.undone.value_or(false))
        return outcome;

    QList<UndoPair> pending;
    QList<UndoPair> needAdmin;
    for (const UndoPair &pair : *record.undo) {
        if (!exists(pair.trashed))
            continue; // gone from the Trash: neither restored nor pending
        if (exists(pair.original)) {
            pending << pair;
            outcome.occupied << pair.original;
            continue;
        }
        QDir().mkpath(QFileInfo(pair.original).path());
        const platform::FileError error = platform::renameNoReplace(pair.trashed, pair.original);
        if (error.ok())
            ++outcome.restored;
        else if (error.isPermission())
            needAdmin << pair;
        else
            pending << pair;
    }

    QList<UndoPair> privileged;
    for (const UndoPair &pair : needAdmin) {
        if (safeForAdministrator(pair))
            privileged << pair;
        else
            pending << pair;
    }
    if (!privileged.isEmpty()) {
        QStringList lines;
        for (const UndoPair &pair : privileged)
            lines << QStringLiteral("/bin/mv -n ") + AdminShell::quote(pair.trashed) + QLatin1Char(' ')
                         + AdminShell::quote(pair.original);
        AdminShell::run(lines.join(QStringLiteral(" ; ")));
        for (const UndoPair &pair : privileged) {
            if (exists(pair.original) && !exists(pair.trashed))
                ++outcome.restored;
            else
                pending << pair;
        }
    }

    outcome.pending = int(pending.size());
    if (pending.isEmpty()) {
        record.undo = std::nullopt;
        record.undone = true;
    } else {
        record.undo = pending;
    }
    records[index] = record;
    save(records);
    return outcome;
}

qint64 CleanHistory::purgeTrashed(const QUuid &recordID)
{
    QList<CleanRecord> records = load();
    const qsizetype index = indexOf(records, recordID);
    if (index < 0)
        return 0;
    CleanRecord record = records.at(index);
    if (!record.undo || record.undo->isEmpty() || record.undone.value_or(false))
        return 0;

    qint64 freed = 0;
    QList<UndoPair> pending;
    QList<UndoPair> needAdmin;
    const PemmoFeast::TrashFolders trash;
    for (const UndoPair &pair : *record.undo) {
        if (!exists(pair.trashed))
            continue;
        if (!trash.contain(pair.trashed)) {
            pending << pair; // the user took it back out of the Trash
            continue;
        }
        const qint64 bytes = FS::allocatedSize(pair.trashed).bytes;
        if (platform::removeItem(pair.trashed).ok())
            freed += bytes;
        else
            needAdmin << pair;
    }

    if (!needAdmin.isEmpty()) {
        QList<qint64> sizes;
        QStringList paths;
        for (const UndoPair &pair : needAdmin) {
            sizes << FS::allocatedSize(pair.trashed).bytes;
            paths << AdminShell::quote(pair.trashed);
        }
        AdminShell::run(QStringLiteral("/bin/rm -rf ") + paths.join(QLatin1Char(' ')));
        for (qsizetype i = 0; i < needAdmin.size(); ++i) {
            if (exists(needAdmin.at(i).trashed))
                pending << needAdmin.at(i);
            else
                freed += sizes.at(i);
        }
    }

    record.undo = pending.isEmpty() ? std::nullopt : std::optional<QList<UndoPair>>(pending);
    record.purgedBytes = record.purgedBytes.value_or(0) + freed;
    records[index] = record;
    save(records);
    return freed;
}
