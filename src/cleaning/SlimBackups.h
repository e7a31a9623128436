#pragma once

#include "foundation/Toast.h"

#include <QFuture>
#include <QString>
#include <QStringList>

class QObject;

// The application backups an earlier version's slimming left in
// "Application Support/Dravelin/Backups" of the user's Library: listing them,
// putting one back in place of the current copy, and moving one to the Trash.
// Nothing is ever written into the folder itself.
namespace SlimBackups {

// The folder's ".app" entries that are real bundle folders owned by the user
// (a link or a plain file of that name is never offered), hidden ones left
// out, in listing order; empty
// when the folder is missing or unreadable. A single listing: cheap enough
// for the GUI thread.
QStringList list();

// Where a backup goes back to: the first application folder (/Applications,
// /Applications/Utilities, ~/Applications) that holds an item of its name,
// otherwise /Applications. A logical path.
QString destinationOf(const QString &backup);

// Puts the backup back. Refused while a copy of the application runs. The
// current copy goes to the Trash first; when the backup then cannot be moved
// there, the current copy comes back from the Trash, so the application is
// never lost. Moves never replace anything. The answer is the toast that
// tells the outcome. Works on workers and through the deletion engine.
QFuture<Toast> restore(const QString &backup, QObject *context);

// Moves the backup to the Trash through the deletion engine; failures are
// ignored.
QFuture<void> moveToTrash(const QString &backup);

} // namespace SlimBackups
