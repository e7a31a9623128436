#pragma once

#include "foundation/FileSnapshot.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A file in the cloud drive folder that can drop its local copy: large,
// downloaded, fully uploaded and unused for a long time.
struct CloudFile
{
    QString url;                          // absolute, clean path
    qint64 size = 0;                      // allocated bytes on disk
    std::optional<QDateTime> lastUsed;    // the later of last access and last change
    std::optional<FileSnapshot> snapshot; // identity when the scan found it

    friend bool operator==(const CloudFile &, const CloudFile &) = default;
};
