#pragma once

#include "foundation/FileSnapshot.h"
#include "foundation/RemoveResult.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One iPhone or iPad backup folder kept on this Mac, identified by its path.
struct PhoneBackup
{
    QString url;
    QString name;
    std::optional<QDateTime> date;
    qint64 bytes = 0;
    std::optional<FileSnapshot> snapshot; // identity when the scan found it
    // When the listing began: deleted for good, the backup must hold nothing
    // written since. Not part of what is shown, so not compared.
    std::optional<QDateTime> scannedAt;

    bool operator==(const PhoneBackup &other) const
    {
        return url == other.url && name == other.name && date == other.date && bytes == other.bytes
               && snapshot == other.snapshot;
    }

    // Library/Application Support/MobileSync/Backup of the user.
    static QString folder();
    // The visible folders of the backup folder, measured two at a time, named
    // from their Info.plist ("Device Name", else "Display Name", else "Unknown
    // device") and dated by "Last Backup Date", else the folder's own date;
    // largest first. A folder that cannot be listed gives none. Blocking.
    static QList<PhoneBackup> list();

    // The reason a removal of `backup` is refused before anything is touched
    // ("Not a backup folder"), when its canonical parent is not the canonical
    // backup folder. Reads the file system.
    static std::optional<QString> refusal(const PhoneBackup &backup);
    // The removal result of a refused backup: one failure, nothing removed.
    static RemoveResult refused(const PhoneBackup &backup, const QString &reason);
    // "Delete <name> backup": the clean record's title.
    static QString recordTitle(const PhoneBackup &backup);
};
