#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The identity of a file the organizer planned or moved: file number, volume,
// size and modification date. A file that still has the same fingerprint is
// the one that was planned.
struct OrganizeFingerprint
{
    quint64 inode = 0;
    quint64 device = 0;
    qint64 bytes = 0;
    QDateTime modified;

    // The fingerprint of the regular file at `path` (a final link is not
    // followed); none with the failure text in `error` otherwise.
    static std::optional<OrganizeFingerprint> verify(const QString &path, QString &error);

    friend bool operator==(const OrganizeFingerprint &a, const OrganizeFingerprint &b)
    {
        return a.inode == b.inode && a.device == b.device && a.bytes == b.bytes && a.modified == b.modified;
    }
};
