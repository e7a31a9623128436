#pragma once

#include "foundation/FileSnapshot.h"
#include "foundation/Toast.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <optional>

class QObject;

// The application backups an earlier version's slimming left in
// "Application Support/Dravelin/Backups" of the user's Library: listing them,
// putting one back in place of the current copy, and moving one to the Trash.
// Nothing is ever written into the folder itself.
namespace SlimBackups {

// One backup as the listing found it: its path and its identity then, which
// a restore or a move to the Trash holds it to.
struct Backup
{
    QString path;
    FileSnapshot identity;
};

// The folder's ".app" entries that are real bundle folders owned by the user
// (a link or a plain file of that name is never offered), hidden ones left
// out, in listing order; empty
// when the folder is missing or unreadable. A single listing: cheap enough
// for the GUI thread.
QList<Backup> list();

// Where a backup goes back to: the first application folder (/Applications,
// /Applications/Utilities, ~/Applications) that holds an item of its name,
// otherwise /Applications. A logical path.
QString destinationOf(const QString &backup);

// Puts the backup back. Refused while a copy of the application runs, and
// when the backup is no longer the folder the listing found (`listed`; none:
// never listed), so nothing moves then. The current copy goes to the Trash
// first; when the backup then cannot be moved there, the current copy comes
// back from the Trash, so the application is never lost. Moves never replace
// anything. The answer is the toast that tells the outcome. Works on workers
// and through the deletion engine.
QFuture<Toast> restore(const QString &backup, const std::optional<FileSnapshot> &listed, QObject *context);

// Moves the backup to the Trash through the deletion engine, held to the
// identity the listing found; failures are ignored. Call on the GUI thread.
QFuture<void> moveToTrash(const QString &backup, const FileSnapshot &listed);

} // namespace SlimBackups
