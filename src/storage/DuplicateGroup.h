#pragma once

#include "storage/LargeFile.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

// Files with identical content, newest modification first; every copy but the
// first starts selected. The page later records the copy the user keeps and
// the folders excluded for this scan.
struct DuplicateGroup
{
    QUuid id;                           // new for every group
    qint64 size = 0;                    // the logical byte size of every copy
    QList<LargeFile> files;             // at least two
    std::optional<QString> retainedURL; // the copy marked to keep
    QSet<QString> excludedFolders;      // folders excluded for this scan's results

    // Bytes freed by keeping one copy: the sizes of the files but the first,
    // each file on disk once. A hard link of a file already counted, or of
    // the kept copy, frees nothing.
    qint64 reclaimable() const;

    // True when both rows are the same file on disk (hard links of each other).
    static bool sameFile(const LargeFile &a, const LargeFile &b);

    bool operator==(const DuplicateGroup &other) const = default;
};
