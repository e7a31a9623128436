#pragma once

#include "platform/FileOps.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace platform {

// Outcome of moving one item into the Trash.
struct TrashMove
{
    // Where the item is now; set whenever the item reached the Trash, that is
    // on success and for a partial move. Empty when the item was not moved.
    QString location;
    FileError error;
    // Moved across devices, but the original could only partly be removed
    // (`error` says why): the complete copy is at `location` and what is left
    // of the original stays where it was.
    bool partial = false;
    // The failure lies with the Trash folder, not with the item: the Trash is
    // not a folder (ENOTDIR), cannot be searched or created (EACCES, EPERM, …),
    // or every name up to the bound is taken (EEXIST). The item was not touched.
    bool trashFault = false;
};

// A free location in the Trash, or why none could be had (see freeName).
struct TrashName
{
    QString location;
    FileError error;
};

// The user's Trash: one folder that every move to the Trash, the administrator
// path and "is this in the Trash" share. Items are moved under a free name
// ("report.pdf", "report 2.pdf", "archive 2"), by rename on the same device
// and by copy and remove across devices. A move never replaces anything.
class Trash
{
public:
    // Where the numbered search of each name stopped, for one run of moves
    // into one Trash: the next ask for the same name goes on from there
    // instead of counting from 2 again. Numbers only grow within a run. It
    // also remembers that the Trash folder is there.
    class NameMemory
    {
        friend class Trash;
        QHash<QString, int> m_next; // name → first number not tried yet
        bool m_rootReady = false;   // the Trash folder was found or made
    };

    // The highest number a free name is looked for with ("name 100000").
    static constexpr int maxNameNumber = 100000;

    // The Trash of the home folder `home`: home + "/.Trash".
    static Trash forHome(const QString &home);
    explicit Trash(QString root);

    const QString &root() const { return m_root; }

    // The first free location for an item called `name`: root/name, then
    // "base 2.ext", "base 3.ext", … up to maxNameNumber. A location is free
    // when nothing exists at it (a dangling link counts as something) and it
    // is not in `taken`. With `memory`, root/name is still looked at first,
    // but the numbered search starts where the last one for `name` stopped.
    // Fails when a location cannot be looked at (ENOTDIR when the Trash is a
    // file, EACCES when it cannot be searched, …) or with EEXIST when every
    // number up to the bound is taken.
    TrashName freeName(const QString &name, const QSet<QString> &taken, NameMemory *memory) const;
    // Transitional form of the above for callers that have not moved yet: the
    // location, or an empty string when no free name can be had.
    QString freeName(const QString &name, const QSet<QString> &taken = {}) const;

    // Moves the item at `path` (a link is moved as the link) into the Trash
    // under a free name and returns where it went. The Trash folder is created,
    // private to the user, when it is missing. Across devices the item is
    // copied, checked removable as a whole and then removed (moveByCopy): a
    // move that cannot finish leaves the original in place and no copy, unless
    // part of the original was already gone (then `partial`).
    TrashMove moveItem(const QString &path, NameMemory *memory = nullptr) const;

    // Creates the Trash folder, private to the user, when it is missing;
    // ENOTDIR when something other than a folder (or a link to one) is there.
    FileError ensureRoot() const;

private:
    QString m_root;
};

} // namespace platform
