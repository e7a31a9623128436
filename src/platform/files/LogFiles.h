#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The log files under `roots` (a Linux home's state folder): files named like
// logs ("x.log", rotated "x.log.1", "x.log.2.gz", "x.log.old") at most
// `depth` folders down, and every file of a folder called "log" or "logs".
// Links are not followed; hidden entries are skipped. Sorted.
QStringList findLogFiles(const QStringList &roots, int depth = 4);

// True for a file name that reads as a log or a rotated log.
bool isLogFileName(const QString &name);

} // namespace platform
