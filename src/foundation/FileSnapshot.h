#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The identity and state of a file or folder at the moment a scan found it.
// Before anything is removed the item is looked at again and compared with
// it, so a file that was replaced, rewritten or moved after the user reviewed
// the scan is never removed by mistake. Symbolic links have no snapshot.
struct FileSnapshot
{
    quint64 device = 0;     // file-system number of the volume
    quint64 inode = 0;      // file number on that volume
    qint64 logicalSize = 0; // bytes as the file system reports them; 0 for folders
    QDateTime modified;     // modification date (UTC, millisecond precision)
    bool directory = false;
    bool link = false; // the entry is a symbolic link (only from captureEntry)
    // How many names the entry has (hard links). Not part of its identity:
    // another name made or removed elsewhere leaves the entry what it was.
    quint32 names = 1;

    // The snapshot of the item at `path` now (links are not followed); none for
    // a missing item, a symbolic link or anything that cannot be read.
    static std::optional<FileSnapshot> capture(const QString &path);
    // The same, also telling why nothing came back: `error` is 0 when the
    // entry exists (a link gives no snapshot but error 0), else lstat's errno.
    static std::optional<FileSnapshot> capture(const QString &path, int &error);
    // The identity of the entry at `path` itself, a symbolic link included
    // (then `link` is set and the link's own numbers are kept): what a scan
    // records of an item it offers, and what removal compares with.
    static std::optional<FileSnapshot> captureEntry(const QString &path);
    static std::optional<FileSnapshot> captureEntry(const QString &path, int &error);

    // Strict check: the current snapshot equals the recorded one, as optionals
    // (both absent counts as unchanged).
    static bool isUnchanged(const QString &path, const std::optional<FileSnapshot> &recorded);

    // The deletion engine's last-moment check: same device, inode, folder
    // and link flags, and for two plain files the same size and modification
    // date. A vanished item does not match, nor a link where none was seen.
    static bool matchesCurrent(const QString &path, const FileSnapshot &stored);
    // That comparison for a snapshot already taken (none: a link or nothing).
    static bool matches(const std::optional<FileSnapshot> &now, const FileSnapshot &stored);

    // Before a folder is deleted for good: walks it without following links
    // and returns why it must not be deleted (another volume inside, contents
    // changed more than a second after `since`, unreadable contents), or none.
    static std::optional<QString> verifyDirectory(const QString &path, const QDateTime &since, quint64 device);

    // "<device>:<inode>", as `stat -f %d:%i` (GNU: `stat -c %d:%i`) prints it.
    QString identityText() const;

    friend bool operator==(const FileSnapshot &a, const FileSnapshot &b)
    {
        return a.device == b.device && a.inode == b.inode && a.logicalSize == b.logicalSize && a.modified == b.modified
               && a.directory == b.directory && a.link == b.link;
    }
    friend bool operator!=(const FileSnapshot &a, const FileSnapshot &b) { return !(a == b); }
};

size_t qHash(const FileSnapshot &snapshot, size_t seed = 0) noexcept;
