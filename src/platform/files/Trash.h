#pragma once

#include "platform/files/FileOps.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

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
    // not a folder (ENOTDIR), cannot be searched, created or written to
    // (EACCES, EPERM, …), or every name up to the bound is taken (EEXIST). The
    // item was not touched.
    bool trashFault = false;
    // The item was renamed into the Trash: it kept its identity.
    bool renamed = false;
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
//
// A Mac-layout home has a plain Trash folder, "~/.Trash". A Linux home has
// the desktop's Trash: the items in "files/", and for each item an
// "info/<name>.trashinfo" with its original path and the time, written (and
// so its name reserved) before the item is moved: an interrupted move leaves
// at worst an info file without an item, which nothing reports and a later
// run clears. An item on another volume goes to that volume's
// "$topdir/.Trash-$uid" (or "$topdir/.Trash/$uid") when one can be used.
class Trash
{
public:
    enum class Style {
        folder,      // items directly in the root
        freedesktop, // items in root/files, their records in root/info
    };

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

    // An info file without its item is cleared once it is this old; a
    // younger one may belong to a move another program is making.
    static constexpr int orphanInfoAgeSeconds = 600;

    // The Trash of the home folder `home`: home + "/.Trash" on a Mac-layout
    // home, the desktop's Trash ($XDG_DATA_HOME/Trash) on a Linux home.
    static Trash forHome(const QString &home);
    explicit Trash(QString root, Style style = Style::folder);

    const QString &root() const { return m_root; }
    Style style() const { return m_style; }
    // The folder the items are in: the root, or root/files.
    QString itemsFolder() const;

    // The Trash folders of `volume` ("/" or a mount point) for the user
    // `uid`, as their items folders: ".Trashes/<uid>" for the folder style,
    // ".Trash-<uid>/files" and ".Trash/<uid>/files" for the desktop's.
    static QStringList volumeItemFolders(const QString &volume, Style style, uint uid);

    // Removes info files whose item is gone and that are older than
    // orphanInfoAgeSeconds (left by a move that was cut short). Nothing for
    // the folder style.
    void sweepOrphanInfo() const;

    // The first free location for an item called `name`: itemsFolder()/name, then
    // "base 2.ext", "base 3.ext", … up to maxNameNumber. A name too long for
    // the file system (or, in the desktop's Trash, for its record's name) is
    // shortened, a whole character at a time, keeping the number and the
    // extension. A location is free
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
    // part of the original was already gone (then `partial`). A folder with
    // a mount point inside is not moved (EXDEV), on any device.
    TrashMove moveItem(const QString &path, NameMemory *memory = nullptr) const;

    // Creates the Trash folder (and, for the desktop's, its "files" and
    // "info"), private to the user, when it is missing; ENOTDIR when something
    // other than a folder (or a link to one) is there.
    FileError ensureRoot() const;

private:
    // The Trash folder, looked at once in a run: `rootSeen` says whether an
    // earlier move of the run already found or made it.
    FileError rootForRun(NameMemory *memory, bool &rootSeen) const;
    TrashMove moveWithInfo(const QString &path, NameMemory *memory, bool toOwnVolume) const;
    std::optional<Trash> volumeTrashFor(const QString &path) const;

    QString m_root;
    Style m_style = Style::folder;
};

} // namespace platform
