#pragma once

#include "foundation/FileSnapshot.h"
#include "foundation/ScanCoverage.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One child of a folder on the space map, sized by the disk space it occupies.
struct DiskNode
{
    QString url;                          // the child as listed
    qint64 size = 0;                      // allocated bytes; a folder's whole tree
    bool isDirectory = false;             // a real folder to drill into (not a package)
    ScanCoverage coverage;                // what its measurement could not read
    std::optional<FileSnapshot> snapshot; // identity when the scan found it
    // When its folder's listing began: a folder deleted for good must hold
    // nothing changed since. Not part of what the node shows, so a rescan
    // that finds the same figures leaves the node equal.
    std::optional<QDateTime> scannedAt;

    bool operator==(const DiskNode &other) const
    {
        return url == other.url && size == other.size && isDirectory == other.isDirectory && coverage == other.coverage
               && snapshot == other.snapshot;
    }
};

size_t qHash(const DiskNode &node, size_t seed = 0) noexcept;
