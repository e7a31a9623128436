#pragma once

#include "foundation/FileSnapshot.h"
#include "foundation/ItemKind.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// One removable file or folder found by a scan. Not stored on disk.
struct FileItem
{
    QUuid id = QUuid::createUuid(); // identity in lists and selections
    QString url;                    // absolute path of the item
    qint64 size = 0;                // bytes it occupies, as measured by the scanner
    ItemKind kind = ItemKind::other;
    bool selected = false;                // chosen for removal
    std::optional<QString> note;          // short explanation shown with the item
    QStringList stoppedOwnerIDs;          // bundle ids of the owning applications
    std::optional<FileSnapshot> snapshot; // identity at scan time
    std::optional<QString> blockReason;   // set: shown but never removed
    std::optional<QDateTime> scannedAt;   // when it was found and measured
    bool suggested = false;               // the scanner recommends removing it
    // Left unselected only because one of its owners was running when it was
    // found: it is offered selected once none of them runs, unless the user
    // chose for it in the meantime.
    bool heldForRunningOwner = false;

    friend bool operator==(const FileItem &a, const FileItem &b)
    {
        return a.id == b.id && a.url == b.url && a.size == b.size && a.kind == b.kind && a.selected == b.selected
               && a.note == b.note && a.stoppedOwnerIDs == b.stoppedOwnerIDs && a.snapshot == b.snapshot
               && a.blockReason == b.blockReason && a.scannedAt == b.scannedAt && a.suggested == b.suggested
               && a.heldForRunningOwner == b.heldForRunningOwner;
    }
    friend bool operator!=(const FileItem &a, const FileItem &b) { return !(a == b); }
};

size_t qHash(const FileItem &item, size_t seed = 0) noexcept;
