#pragma once

#include "foundation/FileSnapshot.h"
#include "foundation/ScanCoverage.h"

#include <QString>

// One child of a folder on the space map, sized by the disk space it occupies.
struct DiskNode
{
    QString url;                          // the child as listed
    qint64 size = 0;                      // allocated bytes; a folder's whole tree
    bool isDirectory = false;             // a real folder to drill into (not a package)
    ScanCoverage coverage;                // what its measurement could not read
    std::optional<FileSnapshot> snapshot; // identity when the scan found it

    bool operator==(const DiskNode &other) const = default;
};

size_t qHash(const DiskNode &node, size_t seed = 0) noexcept;
