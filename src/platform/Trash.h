#pragma once

#include "platform/FileOps.h"

#include <QSet>
#include <QString>

namespace platform {

// Outcome of moving one item into the Trash: its new location, or the error.
struct TrashMove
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
    // The Trash of the home folder `home`: home + "/.Trash".
    static Trash forHome(const QString &home);
    explicit Trash(QString root);

    const QString &root() const { return m_root; }

    // The first free location for an item called `name`: root/name, then
    // "base 2.ext", "base 3.ext", … A location is free when nothing exists at
    // it (a dangling link counts as something) and it is not in `taken`.
    QString freeName(const QString &name, const QSet<QString> &taken = {}) const;

    // Moves the item at `path` (a link is moved as the link) into the Trash
    // under a free name and returns where it went. The Trash folder is created,
    // private to the user, when it is missing.
    TrashMove moveItem(const QString &path) const;

    // Creates the Trash folder, private to the user, when it is missing.
    FileError ensureRoot() const;

private:
    QString m_root;
};

} // namespace platform
