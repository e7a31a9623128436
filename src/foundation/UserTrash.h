#pragma once

#include "platform/files/Trash.h"

#include <QString>
#include <QStringList>

// The user's Trash folder, FS::home() + "/.Trash" on a Mac-layout home and the
// desktop's Trash on a Linux home: the one root that moves to the Trash, the
// administrator path and "is this in the Trash" share.
namespace UserTrash {

// The folder the trashed items are in (the desktop's Trash keeps them in
// its "files" folder).
QString folder();
platform::Trash service();

// The reason shown for an item whose move to the Trash did not succeed, by the
// language rule: the Trash folder's own faults (not a folder, a link, cannot be
// opened, no free name left), a volume mounted inside the item and a partial
// move have their own texts; any other error reads as the system describes it.
// Emptying the Trash names the folder's faults with the same texts.
QString failureText(const platform::TrashMove &move);

// The current user's Trash folders: folder() and each mounted volume's
// ".Trashes/<uid>" (on a Linux home ".Trash-<uid>/files" and
// ".Trash/<uid>/files"), in that order, resolved once: for testing many paths
// without reading the mount table and resolving every folder again for each.
class Folders
{
public:
    // Those of the volumes mounted now.
    Folders();
    explicit Folders(const QStringList &volumes);

    // The folders normalised, and the same folders with the links above them
    // resolved; without trailing slashes.
    const QStringList &normal() const { return m_normal; }
    const QStringList &canonical() const { return m_canonical; }

    // True when `path` lies inside one of the folders; the folders themselves
    // do not count.
    bool contain(const QString &path) const;

    // True for the desktop's Trash, whose items have records beside them.
    bool freedesktop() const { return m_freedesktop; }

private:
    QStringList m_normal;
    QStringList m_canonical;
    bool m_freedesktop = false;
};

// True when `path` lies inside one of the Trash folders of the volumes mounted now.
bool isInTrash(const QString &path);

} // namespace UserTrash
