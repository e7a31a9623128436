#pragma once

#include "foundation/FileSnapshot.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

// One file (or package, taken whole) found by the large-file or the duplicate
// finder. Two values are equal when every field is; the hash covers them all.
struct LargeFile
{
    QUuid id;                             // new for every find
    QString url;                          // the file or package
    qint64 size = 0;                      // allocated bytes on disk
    std::optional<QDateTime> modified;    // from the snapshot
    std::optional<QDateTime> accessed;    // last access (large-file finder only)
    bool selected = false;                // chosen for removal
    std::optional<qint64> logicalSize;    // logical byte size
    std::optional<FileSnapshot> snapshot; // identity at scan time

    bool operator==(const LargeFile &other) const = default;
};

size_t qHash(const LargeFile &file, size_t seed = 0) noexcept;
