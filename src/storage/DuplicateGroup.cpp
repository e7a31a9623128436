/*
 * Tells hard links from real copies by device and inode, and sums what removing all rows but the
 * first would free.
 */
#include "storage/DuplicateGroup.h"

#include <utility>

bool DuplicateGroup::sameFile(const LargeFile &a, const LargeFile &b)
{
    return a.snapshot && b.snapshot && a.snapshot->inode != 0 && a.snapshot->device == b.snapshot->device
           && a.snapshot->inode == b.snapshot->inode;
}

qint64 DuplicateGroup::reclaimable() const
{
    qint64 bytes = 0;
    // Up to eight rows are compared pairwise, at most 28 checks, without building a set; longer
    // lists give the same sum through the set.
    if (files.size() <= 8) {
        for (qsizetype i = 1; i < files.size(); ++i) {
            bool counted = false;
            for (qsizetype j = 0; j < i && !counted; ++j)
                counted = sameFile(files[i], files[j]);
            if (!counted)
                bytes += files[i].size;
        }
        return bytes;
    }
    QSet<std::pair<quint64, quint64>> counted;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const std::optional<FileSnapshot> &s = files[i].snapshot;
        const bool known = s && s->inode != 0;
        if (known && counted.contains({s->device, s->inode}))
            continue;
        if (known)
            counted.insert({s->device, s->inode});
        // The first row's identity is recorded but its size is not added, so its links add
        // nothing.
        if (i > 0)
            bytes += files[i].size;
    }
    return bytes;
}
