#pragma once

#include "platform/files/FileOps.h"

#include <QDateTime>
#include <QString>

namespace platform {

// The ".trashinfo" file a freedesktop Trash keeps for each item in its
// "files" folder: where the item came from and when it was trashed, so that
// the desktop's Trash can show it and put it back.
namespace TrashInfo {

// The file's text: "[Trash Info]", "Path=" with the original path
// percent-encoded (the slashes kept), "DeletionDate=" in local time as
// YYYY-MM-DDThh:mm:ss.
QByteArray text(const QString &originalPath, const QDateTime &deletedAt);

// The original path a ".trashinfo" text names, decoded; empty when the text
// has no Path line.
QString originalPath(const QByteArray &text);

// Creates `infoPath` only if nothing is there (O_EXCL, a link is not
// followed), private to the user, and writes `content` into it. EEXIST when
// the name is taken, which makes the item's name taken too.
FileError reserve(const QString &infoPath, const QByteArray &content);

// The info file of the item at `itemPath` when that item lies directly in a
// Trash's "files" folder (…/files/<name> → …/info/<name>.trashinfo); empty
// otherwise.
QString infoPathOf(const QString &itemPath);

// Removes the info file of an item that has left the Trash (put back or
// deleted for good). Only a regular file is removed; nothing happens for an
// item outside a freedesktop Trash.
void forgetItem(const QString &itemPath);

} // namespace TrashInfo

} // namespace platform
