#pragma once

#include "foundation/FileSnapshot.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One file a removal from the large-files page would remove, with what the
// scan knew of it, so the removal can tell whether it changed since.
struct BigFileCandidate
{
    QString url;
    qint64 size = 0;
    std::optional<QDateTime> modified;
    std::optional<qint64> logicalSize;
    std::optional<FileSnapshot> snapshot;

    bool operator==(const BigFileCandidate &other) const = default;
};
