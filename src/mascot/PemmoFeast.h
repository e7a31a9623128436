#pragma once

#include "foundation/RemoveResult.h"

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

// The Trash folders isInTrash tests against, resolved once: for testing many
// paths without reading the mount table and resolving every volume's Trash
// folder again for each.
class TrashFolders
{
public:
    // Those of the volumes mounted now.
    TrashFolders();
    explicit TrashFolders(const QStringList &volumes);

    // isInTrash of `path` against these folders.
    bool contain(const QString &path) const;

private:
    QStringList m_prefixes; // canonical folder paths, each followed by "/"
};

// One line about a removal run: how many items went, and how many were
// skipped, failed or already gone (the parts that are zero are left out,
// except the first).
QString resultSummary(const RemoveResult &result);

} // namespace PemmoFeast
