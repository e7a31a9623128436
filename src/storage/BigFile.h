#pragma once

#include "foundation/FileSnapshot.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

// One file of the large-files page. Two values are equal when every field is.
struct BigFile
{
    QUuid id;                             // new for every scan
    QString url;                          // the file, or a package taken whole
    qint64 size = 0;                      // allocated bytes
    std::optional<QDateTime> lastOpened;  // last use: recent-files list, access date or modification date
    std::optional<QDateTime> modified;    // at scan time
    bool selected = false;                // chosen for removal
    std::optional<qint64> logicalSize;    // at scan time
    std::optional<FileSnapshot> snapshot; // identity at scan time

    // True when the last use (none counts as the distant past) is earlier
    // than `now` minus one year.
    bool unusedForAYear(const QDateTime &now) const;

    bool operator==(const BigFile &other) const = default;
};

size_t qHash(const BigFile &file, size_t seed = 0) noexcept;
