#pragma once

#include <QString>
#include <QStringList>

// Feeding files to the mascot: the vocabulary shared by the mascot's drop
// handling and the uninstaller.
namespace PemmoFeast {

// True when `path` lies inside the user's Trash or inside the current user's
// Trash folder of a mounted volume (".Trashes/<uid>"). The Trash folders
// themselves do not count.
bool isInTrash(const QString &path);
// The same against a given list of mounted volumes.
bool isInTrash(const QString &path, const QStringList &volumes);

} // namespace PemmoFeast
