#pragma once

#include <QString>
#include <utility>

// A byte count for display, in decimal units (1 KB = 1000 bytes) as the
// Finder shows file sizes: "0 KB", "999 bytes", "12 KB", "1.5 MB", "1.23 GB".
QString formatBytes(qint64 bytes);

// The same text split into number and unit ("1.5", "MB"), for layouts that
// set the unit smaller than the number.
std::pair<QString, QString> formatBytesParts(qint64 bytes);
